#!/bin/bash
# CI steps beyond the tests: every file reader's fuzz target for about a
# minute each.
set -e
cd "$(dirname "$0")/.."
bash tools/fuzz.sh 60
