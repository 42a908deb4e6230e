#!/bin/bash
# The game on Linux i386, in a real i386 Debian 12 tree:
#   bash tools/platform-i386.sh          the whole test suite
#   bash tools/platform-i386.sh --quick  CI's shorter run
# Both make the tree with debootstrap (or reuse the one in
# ${VANTREL_CACHE:-/var/cache/vantrel}/i386-bookworm) and check that one
# scripted time-attack run writes the same ghost and record bytes on i386 as
# on x86-64 (the x86-64 side built in build/).
#
# The whole suite: installs the project's dependencies in the tree (clang
# left out: fuzzing stays on x86-64) and runs the README's test command there
# under linux32, building in build-i386/.
#
# --quick: installs in the tree only the libraries and what runs the tests,
# builds the i386 programs on the host with Debian's cross compiler against
# the tree (tools/i386-cross.cmake, in build-i386-cross/), and runs in the
# tree the tests without a GL window and the GL tests (each test binary as
# one process; the scripted run is one of the GL tests); the end-to-end
# scripts of tests/e2e/ are left to the whole suite. Where the kernel runs no
# 32-bit programs, the tree's programs run under qemu's emulation, several
# times slower than natively and the GL drawing far slower still: the quick
# run then runs only a few of the GL tests (gl_tests_in_tree below).
#
# VANTREL_I386_EMULATE=1 runs the tree's programs under the emulation even
# where the kernel runs them itself, to try that route on any machine.
#
# Exits 0 only when every step passed; a failed step is named. Needs root.
set -e
script_name=platform-i386
quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *)
    echo "usage: bash tools/platform-i386.sh [--quick]" >&2
    exit 2
    ;;
esac
source "$(dirname "$0")/i386-tree.sh"
cd "$source_dir"

# The time-attack run of tests/gl/test_timeattack_e2e.cpp keeps the record
# and ghost files it wrote in the artefacts folder.
run_files=(timeattack-run-highscore.hsc timeattack-run-06-slalom.gho)

# What the quick run needs in the tree: the libraries to build against, the
# GL driver, an X server, and python3 for the tests' level builder.
quick_packages=(libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libpng-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libgtest-dev xvfb xauth python3)
cross=build-i386-cross

# The scripted run alone, its files kept in a fresh folder:
#   bash -c "$run_alone" bash ARTEFACTS GL_TESTS
# (on the host or in the tree). The binary by its full path: the test starts
# it again.
run_alone='rm -rf "$1" && mkdir -p "$1" &&
  VANTREL_ARTEFACTS=$(readlink -f "$1") SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$(readlink -f "$2")" --gtest_filter=TimeAttackEndToEnd.*'

x86_64_run() {
  bash tools/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target gl_tests
  bash -c "$run_alone" bash build/artefacts/same-run build/tests/gl_tests
}

# same_bytes I386_ARTEFACTS
same_bytes() {
  local f status=0
  for f in "${run_files[@]}"; do
    [ -s "$1/$f" ] || { echo "the i386 run wrote no $f" >&2; return 1; }
    [ -s "build/artefacts/same-run/$f" ] || { echo "the x86-64 run wrote no $f" >&2; return 1; }
    sha256sum "build/artefacts/same-run/$f" "$1/$f"
    if ! cmp "build/artefacts/same-run/$f" "$1/$f"; then
      echo "$f differs between x86-64 and i386" >&2
      status=1
    fi
  done
  return $status
}

cross_build() {
  cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE=tools/i386-cross.cmake -DVANTREL_I386_TREE="$tree" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_BENCH=OFF >/dev/null
  cmake --build "$cross" -j"$(nproc)" --target sim_tests unit_tests gl_tests
}

# The tests without a GL window, in the tree: each binary as one process
# (under emulation, starting a process per test costs seconds).
window_free_tests() {
  in_tree --offline bash -c 'cd "$1/tests" && mkdir -p ../artefacts &&
    export VANTREL_ARTEFACTS=$PWD/../artefacts SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 &&
    ./sim_tests --gtest_brief=1 --gtest_output=xml:../sim_tests.xml &&
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./unit_tests --gtest_brief=1 --gtest_output=xml:../unit_tests.xml' \
    bash "$source_dir/$cross"
}

# The GL tests in the tree, in one process (one window for all of them), their
# files in a fresh folder: the scripted run's record and ghost among them.
# The binary by its full path: the scripted run starts it again from another
# folder (and under emulation a relative path no longer names it there).
# Under emulation llvmpipe's vector code runs some 25 to 80 times slower than
# natively, and all of them would take about an hour on 2 cores: there only
# the scripted run, the joint of two blocks drawn both ways and the polygon
# offset's reach run, and the script says so.
emulated_gl_tests='TimeAttackEndToEnd.*:FastDrawing.BlocksPlacedEndToEndShowNoSeam:FastDrawing.TheOffsetReachHoldsThePolygonOffsetOfThisGL'
gl_tests_in_tree() {
  local filter='*'
  if [ $emulated -eq 1 ]; then
    filter=$emulated_gl_tests
    echo "under emulation only these GL tests run: $filter (natively, all of them)"
  fi
  in_tree --offline bash -c 'rm -rf "$1/artefacts/gl-tests" && mkdir -p "$1/artefacts/gl-tests" && cd "$1/tests" &&
    VANTREL_ARTEFACTS=$(readlink -f ../artefacts/gl-tests) SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$1/tests/gl_tests" --gtest_brief=1 --gtest_filter="$2" \
      --gtest_output=xml:../gl_tests.xml' bash "$source_dir/$cross" "$filter"
}

# Which way the tree's programs run (as tools/i386-tree.sh decides), said once.
emulated=1
if [ "${VANTREL_I386_EMULATE:-}" = 1 ]; then
  echo "== $script_name: the tree's programs run under qemu's emulation (VANTREL_I386_EMULATE=1)"
elif runs_i386; then
  emulated=0
  echo "== $script_name: the tree's programs run natively"
else
  echo "== $script_name: the tree's programs run under qemu's emulation (the kernel runs no 32-bit programs)"
fi

if [ $quick -eq 1 ]; then
  step "the i386 tree (debootstrap, minbase)" make_tree
  step "the libraries in the tree" tree_install "${quick_packages[@]}"
  step "the cross compiler (g++-i686-linux-gnu)" bash tools/install-deps.sh g++-i686-linux-gnu
  step "the i386 build on the host ($cross/)" cross_build
  step "the tests without a GL window, in the tree" window_free_tests
  if [ $emulated -eq 1 ]; then
    step "three of the GL tests in the tree (emulated)" gl_tests_in_tree
  else
    step "the GL tests in the tree (the scripted run among them)" gl_tests_in_tree
  fi
  step "the scripted run on x86-64" x86_64_run
  step "same ghost and record bytes" same_bytes "$cross/artefacts/gl-tests"
else
  step "the i386 tree (debootstrap, minbase)" make_tree
  step "the dependencies in the tree" tree_deps
  step "bash test.sh in the tree (linux32)" in_tree --offline bash test.sh
  step "the scripted run on x86-64" x86_64_run
  step "same ghost and record bytes" same_bytes build-i386/artefacts
fi
print_times
