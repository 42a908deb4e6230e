#!/bin/bash
# The 32-bit Windows build, cross-built with mingw-w64 and run under wine:
#   bash tools/platform-win32.sh
#   VANTREL_WIN32_VM=1 bash tools/platform-win32.sh   the smoke test in the
#                                                     virtual machine anyway
# Builds the Windows libraries from Debian's source packages (zlib, libpng,
# SDL 1.2, SDL_mixer 1.2 with WAV only; kept in
# ${VANTREL_CACHE:-/var/cache/vantrel}/win32-prefix-N and reused), builds
# vantrel.exe, packages it with the DLLs it needs and the game's data in
# build-win32/vantrel/, and runs its smoke test (tests/win32/smoke.sh) under
# wine in the i386 tree of tools/platform-i386.sh, held against the Linux
# build's pictures: natively where the kernel runs 32-bit programs, else in
# a virtual machine booted from a copy of the tree (tools/win32-vm.sh; at
# most VANTREL_WIN32_VM_LIMIT seconds, 1800 by default). Says which way it
# took. Exits 0 only when every step passed, the smoke test included; a
# failed step is named. Needs root.
set -e
script_name=platform-win32
source "$(dirname "$0")/i386-tree.sh"
source "$(dirname "$0")/win32-vm.sh"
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
  # The library's target leaves out the rule that makes build/, and its
  # resource (windres, no libtool) is written straight into build/: the folder
  # is made first, or a parallel make may run windres before any compile has
  # made it.
  mkdir -p build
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

# The build folder remembers the libraries' paths it was configured with: one
# configured against another prefix (another VANTREL_CACHE, or a prefix made
# anew elsewhere) starts afresh.
build_exe() {
  if [ "$(cat "$out/cmake/.vantrel-prefix" 2>/dev/null)" != "$prefix" ]; then
    rm -rf "$out/cmake"
    mkdir -p "$out/cmake"
    echo "$prefix" >"$out/cmake/.vantrel-prefix"
  fi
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

# How wine runs in the tree: its folder in root's home, without the .NET and
# browser add-ons (which it would offer to download), and quiet.
wine_env=(WINEPREFIX=/root/.wine WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
# Wine's folder, made once (its first start takes long); a folder that a
# killed first start left half made is made again. Run from the sources (or
# the virtual machine's job), under the smoke test's kind of X server, which
# stays until every wine process has ended.
wine_folder='[ -f "$WINEPREFIX/.vantrel-ready" ] && exit 0
  source tests/e2e/xserver.sh && rm -rf "$WINEPREFIX" &&
  under_x_server bash -c "wineboot --init && wineserver -w" && touch "$WINEPREFIX/.vantrel-ready"'

wine_prefix() {
  in_tree --offline env "${wine_env[@]}" bash -c "$wine_folder"
}

smoke_test() {
  rm -rf "$out/smoke/win32"
  in_tree --offline env "${wine_env[@]}" LIBGL_ALWAYS_SOFTWARE=1 bash tests/win32/smoke.sh build-win32/smoke/win32 \
    build-win32/smoke/linux build-win32/vantrel wine vantrel.exe
}

vm_boot_files() {
  vm_kernel
  vm_initramfs
}

# The job of the virtual machine (tools/win32-vm.sh): the package, the smoke
# test, the Linux build's pictures and the init that runs them in the guest,
# where /dev is a bare devtmpfs and nothing else is mounted yet.
vm_job() {
  local job=$1
  rm -rf "$job"
  mkdir -p "$job/tests/win32" "$job/tests/e2e"
  cp tests/win32/smoke.sh "$job/tests/win32/"
  cp tests/e2e/settings_file.sh tests/e2e/pictures.sh tests/e2e/xserver.sh "$job/tests/e2e/"
  cp -r "$out/vantrel" "$job/vantrel"
  cp -r "$out/smoke/linux" "$job/linux"
  {
    cat <<'EOF'
#!/bin/bash
# The Windows smoke test in the virtual machine, as root of the i386 tree's
# system (made by tools/platform-win32.sh).
set -u
results=$1
stage() { echo "vantrel-vm: stage: $1 (at $(cut -d' ' -f1 /proc/uptime) s)"; }
mount -t proc proc /proc && mount -t sysfs sysfs /sys && mkdir -p /dev/pts /dev/shm &&
  mount -t devpts devpts /dev/pts && mount -t tmpfs tmpfs /dev/shm && mount -t tmpfs tmpfs /tmp || exit 1
# devtmpfs has no /dev/fd links, and the smoke test's process substitution needs them.
ln -sfn /proc/self/fd /dev/fd && ln -sfn /proc/self/fd/0 /dev/stdin &&
  ln -sfn /proc/self/fd/1 /dev/stdout && ln -sfn /proc/self/fd/2 /dev/stderr || exit 1
cd /vantrel-job
EOF
    printf 'wine_env=(%s)\n' "$(printf '%q ' "${wine_env[@]}")"
    printf 'wine_folder=%q\n' "$wine_folder"
    cat <<'EOF'
stage "wine's folder"
env "${wine_env[@]}" bash -c "$wine_folder" 2>&1 | tee "$results/output.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
stage "the smoke test"
env "${wine_env[@]}" LIBGL_ALWAYS_SOFTWARE=1 bash tests/win32/smoke.sh "$results/win32" /vantrel-job/linux \
  /vantrel-job/vantrel wine vantrel.exe 2>&1 | tee -a "$results/output.log"
exit "${PIPESTATUS[0]}"
EOF
  } >"$job/init"
  chmod +x "$job/init"
}

smoke_test_vm() {
  vm_boot_files >/dev/null
  vm_choose_accel
  vm_job "$out/vm/job"
  rm -rf "$out/smoke/win32"
  local status=0
  vm_run "$out/vm/job" "$out/vm/results" || status=$?
  if [ -d "$out/vm/results/win32" ]; then cp -r "$out/vm/results/win32" "$out/smoke/win32"; fi
  return $status
}

# Wine runs natively in the i386 tree where the kernel runs 32-bit programs;
# where it doesn't, in a virtual machine whose own kernel does (under qemu's
# user-mode emulation wine does not get as far as the game's window).
route=$(win32_route) || exit 2
why=${route#* } route=${route%% *}
where="natively in the i386 tree"
[ "$route" = vm ] && where="in a virtual machine"
echo "== $script_name: the smoke test will run $where ($why)"

step "the cross compiler (mingw-w64)" cross_compiler
step "the Windows libraries from Debian's sources" windows_libraries
step "vantrel.exe" build_exe
step "the package in build-win32/vantrel" package
step "the Linux build's pictures" linux_pictures
step "wine in the i386 tree" wine_in_tree
if [ "$route" = native ]; then
  step "wine's folder in the tree" wine_prefix
  step "the smoke test under wine" smoke_test
else
  step "the virtual machine's tools (qemu, busybox)" bash tools/install-deps.sh qemu-system-x86 busybox-static
  step "the virtual machine's kernel and initramfs" vm_boot_files
  step "the virtual machine's root disk (the i386 tree)" vm_root_disk
  step "the smoke test under wine in the virtual machine" smoke_test_vm
fi
print_times "the smoke test ran $where"
