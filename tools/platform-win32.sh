#!/bin/bash
# The 32-bit Windows build, cross-built with mingw-w64 and run under wine:
#   bash tools/platform-win32.sh
# Builds the Windows libraries from Debian's source packages (zlib, libpng,
# SDL 1.2, SDL_mixer 1.2 with WAV only; kept in
# ${VANTREL_CACHE:-/var/cache/vantrel}/win32-prefix-N and reused), builds
# vantrel.exe, packages it with the DLLs it needs and the game's data in
# build-win32/vantrel/, and runs its smoke test (tests/win32/smoke.sh): under
# wine in the i386 tree of tools/platform-i386.sh, held against the Linux
# build's pictures. Exits 0 only when every step passed; a failed step is
# named. Needs root.
set -e
script_name=platform-win32
source "$(dirname "$0")/i386-tree.sh"
cd "$source_dir"

host=i686-w64-mingw32
# Raised whenever the recipe below changes: a new prefix is built.
prefix_version=1
prefix=$cache/win32-prefix-$prefix_version
out=$source_dir/build-win32
# What the smoke test needs in the i386 tree.
smoke_packages=(wine wine32 xvfb xauth xdotool imagemagick x11-utils libgl1-mesa-dri)

cross_compiler() {
  bash tools/install-deps.sh g++-mingw-w64-i686-win32 dpkg-dev
}

# The library sources, from the archive's deb-src entry. The entry and the
# package lists it brings live in a folder of their own, removed at the end:
# the host's apt sources and lists stay as they are.
fetch_sources() {
  local work=$1 apt=$1/apt
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  cat >"$apt/sources.list.d/vantrel-src.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  apt-get "${options[@]}" update -qq
  (cd "$work" && apt-get "${options[@]}" source -qq zlib libpng1.6 libsdl1.2 sdl-mixer1.2) >"$work/source.log" 2>&1 ||
    { tail -n 20 "$work/source.log" >&2; rm -rf "$apt"; return 1; }
  rm -rf "$apt"
}

build_zlib() {
  cd "$1"/zlib-*/
  local objects=() f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    $host-gcc-win32 -O2 -c "$f.c" -o "$f.o"
    objects+=("$f.o")
  done
  $host-gcc-win32 -shared -o "$prefix/bin/zlib1.dll" "${objects[@]}" -Wl,--out-implib,"$prefix/lib/libz.dll.a"
  cp zlib.h zconf.h "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' zlib.h)
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
}

configure_make() {
  ./configure --host=$host CC=$host-gcc-win32 --prefix="$prefix" --disable-static --enable-shared CFLAGS=-O2 \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@" >configure.log 2>&1 || { tail -n 30 configure.log >&2; return 1; }
}

build_libpng() {
  cd "$1"/libpng1.6-*/
  configure_make
  make -j"$(nproc)" >make.log 2>&1 || { tail -n 30 make.log >&2; return 1; }
  make install >install.log 2>&1
}

build_sdl() {
  cd "$1"/libsdl1.2-*/
  configure_make
  make -j"$(nproc)" >make.log 2>&1 || { tail -n 30 make.log >&2; return 1; }
  make install >install.log 2>&1
}

# WAV only: every music format off; the library alone (not its players).
build_sdl_mixer() {
  cd "$1"/sdl-mixer1.2-*/
  configure_make --with-sdl-prefix="$prefix" --disable-sdltest --disable-music-cmd --disable-music-mod \
    --disable-music-mod-modplug --disable-music-midi --disable-music-timidity-midi --disable-music-native-midi \
    --disable-music-fluidsynth-midi --disable-music-ogg --disable-music-flac --disable-music-mp3 \
    --disable-music-mp3-mad-gpl --disable-smpegtest
  make -j"$(nproc)" build/libSDL_mixer.la >make.log 2>&1 || { tail -n 30 make.log >&2; return 1; }
  make install-hdrs install-lib >install.log 2>&1
}

windows_libraries_locked() {
  if [ -f "$prefix/.vantrel-prefix" ]; then
    echo "reusing the Windows libraries in $prefix"
    return 0
  fi
  local work
  work=$(mktemp -d "$cache/win32-sources.XXXXXX")
  rm -rf "$prefix"
  mkdir -p "$prefix/bin" "$prefix/include" "$prefix/lib/pkgconfig"
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
  local part status=0
  for part in fetch_sources build_zlib build_libpng build_sdl build_sdl_mixer; do
    echo "   $part"
    (set -e; "$part" "$work") || { status=1; echo "$part failed" >&2; break; }
  done
  rm -rf "$work"
  [ $status -eq 0 ] || { rm -rf "$prefix"; return 1; }
  touch "$prefix/.vantrel-prefix"
}

windows_libraries() {
  mkdir -p "$cache"
  (
    flock 9
    windows_libraries_locked
  ) 9>"$cache/win32-prefix.lock"
}

build_exe() {
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig cmake -S . -B "$out/cmake" -DCMAKE_TOOLCHAIN_FILE=tools/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF >/dev/null
  cmake --build "$out/cmake" -j"$(nproc)"
}

# The DLLs that a program or DLL imports, found in the prefix or the
# compiler's runtime (the system's own DLLs are not shipped).
imported_dlls() {
  $host-objdump -p "$1" | awk '/DLL Name:/ { print $3 }'
}
dll_path() {
  local name=$1 dir
  for dir in "$prefix/bin" /usr/lib/gcc/$host/*-win32 /usr/$host/lib; do
    [ -f "$dir/$name" ] && { echo "$dir/$name"; return 0; }
  done
  return 1
}

package() {
  local dir=$out/vantrel
  rm -rf "$dir"
  mkdir -p "$dir"
  $host-strip -o "$dir/vantrel.exe" "$out/cmake/vantrel.exe"
  local queue=("$dir/vantrel.exe") seen=" " file name path
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for name in $(imported_dlls "$file"); do
      case "$seen" in *" $name "*) continue ;; esac
      seen="$seen$name "
      path=$(dll_path "$name") || continue
      $host-strip -o "$dir/$name" "$path"
      queue+=("$dir/$name")
    done
  done
  cp -r data/gfx data/sounds data/shaders data/maps "$dir/"
  echo "package: $dir ($(du -sh "$dir" | cut -f1)):" $(cd "$dir" && ls -d *.exe *.dll)
}

# The pictures of the Linux build (x86-64, in build/) to hold the Windows
# build against.
linux_pictures() {
  bash tools/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target vantrel
  rm -rf "$out/smoke/linux"
  LIBGL_ALWAYS_SOFTWARE=1 bash tests/win32/smoke.sh "$out/smoke/linux" - data "$source_dir/build/vantrel"
}

wine_in_tree() {
  make_tree
  tree_install "${smoke_packages[@]}"
}

# Wine's own folder in the tree, made once (its first start takes long);
# without the .NET and browser add-ons, which it would offer to download.
wine_prefix() {
  in_tree --offline bash -c 'export WINEPREFIX=/root/.wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    [ -f "$WINEPREFIX/system.reg" ] && exit 0
    xvfb-run -a wineboot --init && wineserver -w'
}

smoke_test() {
  rm -rf "$out/smoke/win32"
  in_tree --offline env WINEPREFIX=/root/.wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    LIBGL_ALWAYS_SOFTWARE=1 bash tests/win32/smoke.sh build-win32/smoke/win32 build-win32/smoke/linux \
    build-win32/vantrel wine vantrel.exe
}

step "the cross compiler (mingw-w64)" cross_compiler
step "the Windows libraries from Debian's sources" windows_libraries
step "vantrel.exe" build_exe
step "the package in build-win32/vantrel" package
# Wine runs in the i386 tree, and only where the kernel runs 32-bit programs
# itself: under qemu's emulation (tools/i386-tree.sh) wine does not get as
# far as the game's window (its first start leaves a Windows folder without
# kernel32.dll).
if runs_i386; then
  step "the Linux build's pictures" linux_pictures
  step "wine in the i386 tree" wine_in_tree
  step "wine's folder in the tree" wine_prefix
  step "the smoke test under wine" smoke_test
else
  skipped="the smoke test under wine (this kernel runs no 32-bit programs, and wine does not start under qemu's emulation of them); the package was built, not run"
  echo "== $script_name: SKIPPED: $skipped"
fi
print_times
