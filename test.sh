#!/bin/bash
# Installs what is missing, builds the game and its tests, and runs every test
# headless under Xvfb.
#   bash test.sh              normal build in build/
#   bash test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -e
cd "$(dirname "$0")"
bash tools/install-deps.sh
build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "$1" = "--sanitize" ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$build" "${flags[@]}"
cmake --build "$build" -j"$(nproc)"
export VANTREL_ARTEFACTS=$PWD/$build/artefacts
mkdir -p "$VANTREL_ARTEFACTS"
export LIBGL_ALWAYS_SOFTWARE=1
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j"$(nproc)"
