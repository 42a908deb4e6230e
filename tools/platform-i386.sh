#!/bin/bash
# The whole test suite on Linux i386, in a real i386 Debian 12 tree:
#   bash tools/platform-i386.sh
# Makes the tree with debootstrap (or reuses the one in
# ${VANTREL_CACHE:-/var/cache/vantrel}/i386-bookworm), installs the project's
# dependencies in it (clang left out: fuzzing stays on x86-64), runs the
# README's test command there under linux32 (building in build-i386/), and
# checks that one scripted time-attack run writes the same ghost and record
# bytes on i386 as on x86-64 (the x86-64 side built in build/). Exits 0 only
# when every step passed; a failed step is named. Needs root.
set -e
script_name=platform-i386
source "$(dirname "$0")/i386-tree.sh"
cd "$source_dir"

# The time-attack run of tests/gl/test_timeattack_e2e.cpp keeps the record
# and ghost files it wrote in the artefacts folder; this runs it alone.
run_filter=TimeAttackEndToEnd.*
run_files=(timeattack-run-highscore.hsc timeattack-run-06-slalom.gho)

x86_64_run() {
  bash tools/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target gl_tests
  rm -rf build/artefacts/same-run
  mkdir -p build/artefacts/same-run
  local binary
  binary=$(find build -name gl_tests -type f -perm -u+x | head -n 1)
  (cd build && VANTREL_ARTEFACTS=$PWD/artefacts/same-run SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "../$binary" --gtest_filter="$run_filter")
}

same_bytes() {
  local f status=0
  for f in "${run_files[@]}"; do
    [ -s "build-i386/artefacts/$f" ] || { echo "the i386 run wrote no $f" >&2; return 1; }
    [ -s "build/artefacts/same-run/$f" ] || { echo "the x86-64 run wrote no $f" >&2; return 1; }
    sha256sum "build/artefacts/same-run/$f" "build-i386/artefacts/$f"
    if ! cmp "build/artefacts/same-run/$f" "build-i386/artefacts/$f"; then
      echo "$f differs between x86-64 and i386" >&2
      status=1
    fi
  done
  return $status
}

step "the i386 tree (debootstrap, minbase)" make_tree
step "the dependencies in the tree" tree_deps
step "bash test.sh in the tree (linux32)" in_tree --offline bash test.sh
step "the scripted run on x86-64" x86_64_run
step "same ghost and record bytes" same_bytes
print_times
