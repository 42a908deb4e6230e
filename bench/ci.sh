#!/bin/bash
# CI: the benchmark in its short mode, only to check that it still runs (it
# asserts no times).
set -e
cd "$(dirname "$0")/.."
bash tools/bench.sh --short
