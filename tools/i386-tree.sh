# The i386 Debian 12 tree that tools/platform-i386.sh and
# tools/platform-win32.sh run in, and the steps both scripts are made of.
# Sourced, not run.
#
# The tree is made once with debootstrap (minbase) and kept in
# $VANTREL_CACHE/i386-bookworm (VANTREL_CACHE defaults to /var/cache/vantrel);
# a later run reuses it and only installs what is missing. The host's dpkg
# architectures and packages stay as they are: everything i386 lives in the
# tree.
#
# Every run in the tree happens in namespaces of its own (user, process and
# mount, and for the tests also network): the mounts it needs (/proc, /sys,
# /dev, the sources) are unmounted by a trap on every way out, whatever
# a killed run leaves vanishes with its namespaces, and no mount ever shows
# outside them. Where the kernel runs no 32-bit programs (some virtual
# machines switch that off), the tree's programs run under qemu's user-mode
# emulator, registered for i386 programs inside those namespaces only; the
# emulator is unpacked from Debian's qemu-user-static into the cache, not
# installed.

script_name=${script_name:-$(basename "$0")}
cache=${VANTREL_CACHE:-/var/cache/vantrel}
tree=$cache/i386-bookworm
emulator=$cache/qemu-user/qemu-i386-static
mirror=http://deb.debian.org/debian
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
times=()

if [ "$(id -u)" -ne 0 ]; then
  echo "$script_name: needs root (debootstrap, chroot and mounts): run it with sudo" >&2
  exit 1
fi

# step NAME COMMAND...: runs one step of the script and prints its time; when
# it fails, names the step and ends the script with status 1.
step() {
  local name=$1 start=$SECONDS status
  shift
  echo "== $script_name: $name"
  set +e
  (set -e; "$@")
  status=$?
  set -e
  times+=("$(printf '%-50s %5d s' "$name" $((SECONDS - start)))")
  if [ $status -ne 0 ]; then
    echo "== $script_name: step \"$name\" FAILED (status $status)" >&2
    exit 1
  fi
}

# print_times [NOTE]: the time of every step, at the end of a run that passed.
print_times() {
  echo "== $script_name: passed${1:+ ($1)}"
  printf '   %s\n' "${times[@]}"
}

# Holds the tree's lock while it runs COMMAND...: one run at a time changes
# the tree.
with_tree_lock() {
  mkdir -p "$cache"
  (
    flock 9
    "$@"
  ) 9>"$cache/i386-bookworm.lock"
}

# Fails when anything is mounted at or below the tree (seen from here).
tree_unmounted() {
  if awk -v t="$tree" '$2 == t || index($2, t "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    echo "something is still mounted in $tree: not touching it" >&2
    return 1
  fi
}

apt_install_host() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" 2>/dev/null ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"; }
}

# The emulator, unpacked from Debian's package (the host keeps its packages).
unpack_emulator() {
  [ -x "$emulator" ] && return 0
  local work
  work=$(mktemp -d "$cache/qemu-user.XXXXXX")
  (cd "$work" && apt-get download -qq qemu-user-static 2>/dev/null) ||
    { apt-get update -qq && (cd "$work" && apt-get download -qq qemu-user-static); } || {
    rm -rf "$work"
    echo "qemu-user-static could not be downloaded" >&2
    return 1
  }
  dpkg-deb -x "$work"/qemu-user-static_*.deb "$work/root"
  mkdir -p "$(dirname "$emulator")"
  cp "$work/root/usr/bin/qemu-i386-static" "$emulator.new"
  mv "$emulator.new" "$emulator"
  rm -rf "$work"
}

# Whether the kernel runs i386 programs itself: a program of 93 bytes that
# only ends with status 0 (an ELF header, one segment, exit through int 0x80).
runs_i386() {
  local probe status=0
  mkdir -p "$cache"
  probe=$(mktemp "$cache/probe.XXXXXX")
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08'\
'\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'\
'\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00'\
'\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || status=1
  rm -f "$probe"
  return $status
}

# in_namespaces [--offline] COMMAND...: COMMAND as root of new user, process
# and mount namespaces (every user and group id mapped to itself), with a
# network namespace of its own for --offline: its X servers and their sockets
# can't meet the host's.
in_namespaces() {
  local net=() gate pid me i
  if [ "$1" = --offline ]; then
    net=(--net)
    shift
  fi
  gate=$(mktemp -u "$cache/gate.XXXXXX")
  mkfifo "$gate"
  unshare --user --pid --fork --kill-child --mount --propagation private "${net[@]}" \
    bash -c 'read -r _ <"$0"; exec "$@"' "$gate" "$@" &
  pid=$!
  me=$(readlink /proc/self/ns/user)
  # unshare is in its new user namespace once its own link differs. A busy
  # machine may take long to get there: the limit is generous (5 min), and
  # only an unshare that ended stops the wait sooner.
  for ((i = 0; i < 30000; i++)); do
    [ "$(readlink "/proc/$pid/ns/user" 2>/dev/null)" != "$me" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  # The ids are mapped from outside, as unshare's own mapping needs newuidmap.
  if ! printf '0 0 4294967295\n' >"/proc/$pid/uid_map" || ! printf '0 0 4294967295\n' >"/proc/$pid/gid_map"; then
    kill "$pid" 2>/dev/null
    rm -f "$gate"
    echo "could not map the ids of the new user namespace" >&2
    return 1
  fi
  echo go >"$gate"
  rm -f "$gate"
  wait "$pid"
}

# in_tree [--offline] COMMAND...: runs COMMAND under linux32 as root in the
# tree, in the sources' folder: the sources are mounted at /src, and their
# build-i386/ folder over /src/build, so that the README's commands run there
# unchanged and build apart from the host's; and the sources once more at
# their own path.
in_tree() {
  local offline=()
  if [ "$1" = --offline ]; then
    offline=(--offline)
    shift
  fi
  local interpreter=-
  # VANTREL_I386_EMULATE=1 takes the emulator even where the kernel runs
  # 32-bit programs (to try that route on any machine).
  if [ "${VANTREL_I386_EMULATE:-}" = 1 ] || ! runs_i386; then
    unpack_emulator
    interpreter=$emulator
  fi
  mkdir -p "$source_dir/build-i386" "$source_dir/build"
  cp -L /etc/resolv.conf "$tree/etc/resolv.conf" 2>/dev/null || true
  in_namespaces "${offline[@]}" bash "$source_dir/tools/i386-tree.sh" --mounted "$tree" "$source_dir" "$interpreter" "$@"
}

make_tree_locked() {
  if [ -f "$tree/.vantrel-tree" ]; then
    echo "reusing the i386 tree in $tree"
    return 0
  fi
  command -v debootstrap >/dev/null || apt_install_host debootstrap
  tree_unmounted
  rm -rf --one-file-system "$tree"
  mkdir -p "$tree"
  # The first stage only downloads and unpacks; the second runs the tree's
  # own programs, in the tree's namespaces (told that it runs in a container,
  # so that it binds the device nodes it can't create there).
  if ! debootstrap --foreign --variant=minbase --arch=i386 bookworm "$tree" "$mirror" ||
    ! in_tree env container=lxc /debootstrap/debootstrap --second-stage; then
    tree_unmounted && rm -rf --one-file-system "$tree"
    echo "debootstrap failed (is the archive reachable?)" >&2
    return 1
  fi
  cat >"$tree/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
  # Only what is asked for: the tree holds what the runs need and no more.
  printf 'APT::Install-Recommends "false";\nAPT::Install-Suggests "false";\n' >"$tree/etc/apt/apt.conf.d/90vantrel"
  # Nothing installed in the tree starts a service.
  printf '#!/bin/sh\nexit 101\n' >"$tree/usr/sbin/policy-rc.d"
  chmod +x "$tree/usr/sbin/policy-rc.d"
  touch "$tree/.vantrel-tree"
}

# Makes the tree with debootstrap, or reuses the one made earlier.
make_tree() { with_tree_lock make_tree_locked; }

# Installs the project's dependencies in the tree, and PACKAGE... as well
# (clang stays out: fuzzing runs on x86-64 only).
tree_deps_locked() { in_tree bash tools/install-deps.sh "$@"; }
tree_deps() { with_tree_lock tree_deps_locked "$@"; }

# Installs PACKAGE... in the tree, those that are missing (the downloaded
# packages are not kept: the virtual machine's copy of the tree does without).
tree_install_locked() {
  in_tree bash -c 'missing=(); for p in "$@"; do
      dpkg-query -W -f="\${Status}" "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && exit 0
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" && apt-get clean' bash "$@"
}
tree_install() { with_tree_lock tree_install_locked "$@"; }

# Inside the namespaces made by in_tree: mount, run, unmount.
if [ "${1:-}" = --mounted ]; then
  set -u
  root=$2 src=$3 interpreter=$4
  shift 4
  mounted=()
  unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null; done
    mounted=()
  }
  trap unmount_all EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  attach() {
    mount "$@" || exit 1
    mounted+=("${!#}")
  }
  if [ "$interpreter" != - ]; then
    attach -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    # i386 ELF programs (the magic and mask of a 32-bit x86 executable or
    # shared object); F: the emulator is opened now, so it works in the tree.
    printf '%s\n' ":vantrel-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$interpreter:F" \
      >/proc/sys/fs/binfmt_misc/register || exit 1
  fi
  attach -t proc proc "$root/proc"
  attach --rbind /sys "$root/sys"
  attach --rbind /dev "$root/dev"
  attach -t tmpfs tmpfs "$root/dev/shm"
  mkdir -p "$root/src"
  attach --bind "$src" "$root/src"
  attach --bind "$src/build-i386" "$root/src/build"
  # The sources also at their own path, where a build made on the host
  # (tools/i386-cross.cmake) finds them and its own folder.
  if [ "$src" != /src ]; then
    mkdir -p "$root$src"
    attach --bind "$src" "$root$src"
  fi
  # A new network namespace starts with its loopback down.
  ip link set lo up 2>/dev/null || true
  # Only a plain environment enters the tree. The emulated processor goes
  # without AVX: Mesa's software GL driver crashes on qemu's AVX.
  emulated_cpu=()
  [ "$interpreter" != - ] && emulated_cpu=(QEMU_CPU=max,-avx,-avx2,-fma,-f16c)
  status=0
  env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 CI="${CI:-}" "${emulated_cpu[@]}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    linux32 chroot "$root" /bin/bash -c 'cd /src 2>/dev/null || cd /; exec "$@"' bash "$@" || status=$?
  exit $status
fi
