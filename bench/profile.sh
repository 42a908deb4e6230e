#!/bin/bash
# Profiles the start-up, a frame with everything on and the time-attack step
# with callgrind (instruction counts), and splits each part's cost into the
# game's own code and the libraries (GL driver, SDL, image decoding ...).
#   bash bench/profile.sh [build dir]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j"$(nproc)" --target vantrel_bench >/dev/null
out=$(mktemp -d /tmp/vantrel-profile-XXXXXX)
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
xvfb-run -a -s "-screen 0 1280x1024x24" valgrind --tool=callgrind \
  --dump-before='*profiledStartup*' --dump-before='*profiledFrames*' --dump-before='*profiledSteps*' \
  --dump-after='*profiledStartup*' --dump-after='*profiledFrames*' --dump-after='*profiledSteps*' \
  --callgrind-out-file="$out/cg.out" "$build/bench/vantrel_bench" --profile >"$out/log" 2>&1
# The parts that end with one of the three functions hold just its cost.
python3 bench/profile_summary.py $(grep -l 'Trigger: --dump-after' "$out"/cg.out.* | sort -t. -k3 -n)
[ -n "$KEEP" ] && echo "kept $out" || rm -rf "$out"
