#!/bin/bash
# CI steps beyond the tests: the format of the changed lines, every file
# reader's fuzz target for about a minute each, and the benchmark's short run.
set -e
cd "$(dirname "$0")/.."
# The lines this branch changes follow .clang-format (nothing to check on main).
bash tools/check-format.sh
bash tools/fuzz.sh 60
# The benchmark in its short mode: only that it still runs, no times asserted.
bash tools/bench.sh --short
