#!/bin/bash
# Installs what is missing, builds the game and starts it in data/.
set -e
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vantrel
cd data && exec ../build/vantrel
