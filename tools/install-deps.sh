#!/bin/bash
# Installs what building, playing and testing the game need on Debian 12.
#   bash tools/install-deps.sh                  building, playing and testing
#   bash tools/install-deps.sh --fuzz           and clang with libFuzzer (tools/fuzz.sh)
#   bash tools/install-deps.sh [--fuzz] PACKAGE...   these packages as well
set -e
packages=(build-essential cmake pkg-config python3
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libpng-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  googletest libgtest-dev
  xvfb xauth xdotool git imagemagick x11-utils clang-format-14 strace e2fsprogs)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
  shift
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
