#!/bin/bash
# CI steps beyond the tests: every file reader's fuzz target for about a
# minute each.
set -e
cd "$(dirname "$0")/.."
bash tools/fuzz.sh 60
# The benchmark in its short mode: only that it still runs, no times asserted.
bash tools/bench.sh --short
