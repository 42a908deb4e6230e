#!/bin/bash
# CI steps beyond the tests: the format of every C++ file, every file
# reader's fuzz target for about a minute each, and the benchmark's short run.
set -e
cd "$(dirname "$0")/.."
# Every tracked C++ file follows .clang-format.
bash tools/check-format.sh
bash tools/fuzz.sh 60
# The benchmark in its short mode: only that it still runs, no times asserted.
bash tools/bench.sh --short
