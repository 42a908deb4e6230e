#!/bin/bash
# Builds the benchmark and runs it headless under Xvfb with Mesa's software GL.
#   bash tools/bench.sh           the full table (a few minutes)
#   bash tools/bench.sh --short   every measurement once, only to see it runs
#   bash tools/bench.sh --startup only the start-up and peak-memory rows
set -e
cd "$(dirname "$0")/.."
build=${VANTREL_BENCH_BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target vantrel_bench >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$build/bench/vantrel_bench" "$@"
