#!/bin/bash
# Builds the benchmark and runs it headless under Xvfb with Mesa's software GL.
# The tables it prints, the latest figures and what they mean: docs/benchmark.md.
#   bash tools/bench.sh             the full table (a few minutes)
#   bash tools/bench.sh --short     every measurement once, only to see it runs
#   bash tools/bench.sh --cores 2   the same on 2 cores: the game, the X server
#                                   and the driver's threads on cores 0 and 1
#                                   (taskset), the driver told to use 2 threads
#                                   (LP_NUM_THREADS); combines with --short
#   bash tools/bench.sh --startup   only the start-up and peak-memory rows
#   bash tools/bench.sh --map ra-switchyard.slv   tables 1, 2 and 6 on that
#                                   time-attack map instead of the heaviest
#   bash tools/bench.sh --plain     the frames drawn the plain way, without
#                                   their shortcuts
set -e
cd "$(dirname "$0")/.."
cores=
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
build=${VANTREL_BENCH_BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target vantrel_bench >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
pin=()
if [ -n "$cores" ]; then
  if ! [ "$cores" -ge 1 ] 2>/dev/null; then
    echo "bench: --cores takes a number of cores" >&2
    exit 2
  fi
  pin=(taskset -c "0-$((cores - 1))")
  export LP_NUM_THREADS=$cores
fi
"${pin[@]}" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$build/bench/vantrel_bench" "${args[@]}"
