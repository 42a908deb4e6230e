#!/bin/bash
# Builds the fuzz targets of the file readers (clang, libFuzzer, ASan+UBSan)
# and runs each for N seconds with a fixed seed on its seed corpus.
#   bash tools/fuzz.sh [seconds per target, default 60] [target ...]
# Fails when a target crashes, hangs, leaks or breaks one of its checks; the
# input that did it is left in build-fuzz/artifacts/<target>/.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

bash tools/install-deps.sh --fuzz
build=$PWD/build-fuzz
cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 >/dev/null
cmake --build "$build" -j"$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy

# The targets write their input to a file for every run: keep those files in
# memory when possible.
tmpbase=$build/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then tmpbase=/dev/shm/vantrel-fuzz-$$; fi

failed=()
ran=()
for target in "${targets[@]}"; do
  binary=$build/fuzz_$target
  if [ ! -x "$binary" ]; then
    echo "== fuzz_$target: skipped (its reader is not in this tree yet)"
    continue
  fi
  seeds=$PWD/fuzz/corpus/$target
  work=$build/work/$target
  artifacts=$build/artifacts/$target
  # A fresh working corpus every time, so that a run with the same seed
  # repeats.
  rm -rf "$work" "$tmpbase/$target"
  mkdir -p "$work" "$artifacts" "$tmpbase/$target" "$seeds"
  ran+=("$target")
  echo "== fuzz_$target: $seconds s"
  if TMPDIR=$tmpbase/$target "$binary" -seed=1 -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$work" "$seeds" 2>"$build/fuzz_$target.log"; then
    grep -E 'DONE' "$build/fuzz_$target.log" | tail -n 1 || true
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$build/fuzz_$target.log" || true
  else
    echo "fuzz_$target FAILED (log: $build/fuzz_$target.log, inputs: $artifacts/)"
    tail -n 40 "$build/fuzz_$target.log"
    failed+=("$target")
  fi
done

rm -rf "$tmpbase"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
echo "fuzzing passed: ${ran[*]}"
