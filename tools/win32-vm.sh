# The virtual machine that tools/platform-win32.sh runs the Windows smoke test
# in where the kernel runs no 32-bit programs (or with VANTREL_WIN32_VM=1).
# Sourced, not run; expects $cache and $tree (tools/i386-tree.sh sets both).
#
# The guest is Debian 12's own amd64 kernel (its 32-bit support is on),
# unpacked from the archive's package into the cache, not installed, with a
# small initramfs of busybox and the kernel's virtio and ext4 modules. Its
# root disk is the i386 tree (tools/i386-tree.sh) copied into an ext4 image
# by mke2fs -d: nothing is mounted where the host sees it. The disk is kept in the
# cache and made again when anything in the tree changed after it was made,
# or when a run did not end cleanly. A second, read-only disk brings the job
# (a folder with an executable "init", run as root in the root disk's
# system), a third, empty one takes back the job's results as a tar.
# qemu runs the guest with KVM where the processor has it and the kernel
# boots there, else with TCG; the serial console is the run's log.

vm_dir=$cache/win32-vm
# Raised whenever the root disk's recipe changes: a new disk is made.
vm_root_version=1
vm_root=$vm_dir/root-$vm_root_version.img
# The whole of one run, boot to power-off.
vm_limit=${VANTREL_WIN32_VM_LIMIT:-1800}
vm_console_lines=25

# win32_route: "native" or "vm", then why: where the smoke test runs. Fails
# on a setting it can't use.
win32_route() {
  local route
  case "${VANTREL_WIN32_VM:-}" in
    1) route="vm VANTREL_WIN32_VM=1" ;;
    "" | 0)
      if [ "${VANTREL_I386_EMULATE:-}" = 1 ]; then
        route="vm VANTREL_I386_EMULATE=1 runs the tree under emulation, where wine does not start"
      elif runs_i386; then
        route="native this kernel runs 32-bit programs"
      else
        route="vm this kernel runs no 32-bit programs"
      fi
      ;;
    *)
      echo "VANTREL_WIN32_VM=$VANTREL_WIN32_VM: use 1 (the virtual machine) or leave it unset (the kernel decides)" >&2
      return 2
      ;;
  esac
  if [ "${route%% *}" = vm ] && ! [[ $vm_limit =~ ^[1-9][0-9]{0,5}$ ]]; then
    echo "VANTREL_WIN32_VM_LIMIT=$vm_limit: a number of seconds, at most 999999" >&2
    return 2
  fi
  echo "$route"
}

# The kernel: the version that linux-image-amd64 depends on, from the
# archive's package. Sets vm_kernel_dir.
vm_kernel() {
  local package version
  package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '$1 == "Depends:" { print $2; exit }')
  [ -n "$package" ] || { apt-get update -qq && package=$(apt-cache depends linux-image-amd64 | awk '$1 == "Depends:" { print $2; exit }'); }
  [ -n "$package" ] || { echo "the archive names no kernel package (linux-image-amd64)" >&2; return 1; }
  version=$(apt-cache show "$package" | awk '$1 == "Version:" { print $2; exit }')
  vm_kernel_dir=$vm_dir/kernel-$package-$version
  if [ -f "$vm_kernel_dir/.vantrel-kernel" ]; then
    echo "reusing the kernel $package $version in $vm_kernel_dir"
    return 0
  fi
  mkdir -p "$vm_dir"
  local work
  work=$(mktemp -d "$vm_dir/kernel.XXXXXX")
  if ! vm_unpack_kernel "$work" "$package" "$version"; then
    rm -rf "$work"
    return 1
  fi
  rm -rf "$vm_kernel_dir"
  mv "$work/kernel" "$vm_kernel_dir"
  rm -rf "$work"
  touch "$vm_kernel_dir/.vantrel-kernel"
  # Kernels of earlier versions are not used again.
  local old
  for old in "$vm_dir"/kernel-*; do
    [ "$old" = "$vm_kernel_dir" ] || [ ! -f "$old/.vantrel-kernel" ] || rm -rf "$old"
  done
  echo "kernel $package $version in $vm_kernel_dir"
}

# vm_unpack_kernel WORK PACKAGE VERSION: downloads and unpacks the package in
# WORK, and puts the kernel and the modules the guest needs in WORK/kernel.
vm_unpack_kernel() {
  local work=$1 package=$2 version=$3
  local get=(apt-get download -qq -o APT::Sandbox::User=root "$package=$version")
  (cd "$work" && "${get[@]}") || { apt-get update -qq && (cd "$work" && "${get[@]}"); } ||
    { echo "$package $version could not be downloaded" >&2; return 1; }
  local release=${package#linux-image-}
  dpkg-deb -x "$work"/*.deb "$work/root" && mkdir "$work/kernel" &&
    cp "$work/root/boot/vmlinuz-$release" "$work/kernel/vmlinuz" &&
    vm_modules "$work/root" "$release" "$work/kernel"
}

# vm_modules ROOT RELEASE TO: copies the modules the guest needs, with those
# they depend on, from the unpacked package in ROOT to TO, and writes their
# load order (each after what it depends on) to TO/order.
vm_modules() {
  local root=$1 release=$2 to=$3 base=$1/lib/modules/$2
  busybox depmod -b "$root" "$release" || return 1
  local -A deps=() seen=()
  local line name
  while IFS= read -r line; do
    name=${line%%:*}
    deps[$name]=${line#*:}
  done <"$base/modules.dep"
  local order=()
  # Depth first; modules.dep lists a module's needs with the deepest last.
  vm_module_add() {
    local path=$1 i list
    [ -n "${seen[$path]:-}" ] && return 0
    seen[$path]=1
    [ -n "${deps[$path]+set}" ] || { echo "the kernel has no module $path" >&2; return 1; }
    read -ra list <<<"${deps[$path]}"
    for ((i = ${#list[@]} - 1; i >= 0; i--)); do vm_module_add "${list[$i]}" || return 1; done
    order+=("$path")
  }
  local wanted
  # crc32c_generic before ext4: ext4 asks the crypto layer for crc32c at mount.
  for wanted in drivers/virtio/virtio_pci drivers/block/virtio_blk crypto/crc32c_generic fs/ext4/ext4 \
    drivers/char/hw_random/virtio-rng; do
    vm_module_add "kernel/$wanted.ko" || return 1
  done
  local path
  : >"$to/order"
  for path in "${order[@]}"; do
    cp "$base/$path" "$to/" && basename "$path" .ko >>"$to/order" || return 1
  done
}

# The first program of the guest (busybox sh): loads the modules, mounts the
# disks and runs the job's init in the root disk's system; then unmounts all,
# writes the results and powers off. Every line it says starts with
# "vantrel-vm:"; "stage:" lines name what the guest is doing.
vm_init_script() {
  cat <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
say() { echo "vantrel-vm: $*"; }
stage() { say "stage: $1 (at $(cut -d' ' -f1 /proc/uptime) s)"; }
halt() { sync; poweroff -f; sleep 60; }
fail() { say "FAILED: $*"; halt; }
mount -t proc proc /proc && mount -t sysfs sysfs /sys && mount -t devtmpfs devtmpfs /dev || fail "the first mounts"
stage "the initramfs"
for m in $(cat /lib/modules/order); do insmod "/lib/modules/$m.ko" || fail "module $m"; done
if grep -qw vantrel.probe /proc/cmdline; then say "probe passed"; halt; fi
disk() {
  local d
  for d in /sys/block/vd*; do
    [ "$(cat "$d/serial" 2>/dev/null)" = "$1" ] && { echo "/dev/${d##*/}"; return 0; }
  done
  return 1
}
i=0
until disk vantrel-root >/dev/null && disk vantrel-job >/dev/null && disk vantrel-results >/dev/null; do
  i=$((i + 1))
  [ $i -le 300 ] || fail "the disks did not appear"
  sleep 0.1
done
mkdir -p /root /results
mount -t ext4 "$(disk vantrel-root)" /root || fail "the root disk"
mkdir -p /root/vantrel-job /root/vantrel-results
mount -t ext4 -o ro "$(disk vantrel-job)" /root/vantrel-job || fail "the job's disk"
mount -t tmpfs -o size=128m tmpfs /results && mount --bind /results /root/vantrel-results &&
  mount --bind /dev /root/dev || fail "the results folder"
stage "the job"
chroot /root /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /vantrel-job/init /vantrel-results
echo $? >/results/status
# What the job left running (wine's server, X servers), then what it left
# mounted, the deepest first.
kill -TERM -1 2>/dev/null && sleep 2
kill -KILL -1 2>/dev/null && sleep 0.5
for m in $(awk '$2 ~ "^/root/" { print $2 }' /proc/mounts | sort -r); do umount "$m" || umount -l "$m"; done
sync
umount /root && touch /results/root-unmounted
tar -cf "$(disk vantrel-results)" -C /results . || fail "writing the results"
stage "the end, status $(cat /results/status)"
halt
EOF
}

# The initramfs, made once for each kernel and init script (its name carries
# their checksum). Sets vm_initramfs.
vm_initramfs() {
  local key
  key=$( (vm_init_script; cat "$vm_kernel_dir/order"; busybox | head -n 1) | sha256sum | cut -c1-16)
  vm_initramfs=$vm_kernel_dir/initramfs-$key.cpio
  if [ -f "$vm_initramfs" ]; then
    echo "reusing the initramfs $vm_initramfs"
    return 0
  fi
  local work root
  work=$(mktemp -d "$vm_dir/initramfs.XXXXXX")
  root=$work/root
  if ! mkdir -p "$root/bin" "$root/dev" "$root/proc" "$root/sys" "$root/lib/modules" ||
    ! cp "$(command -v busybox)" "$root/bin/busybox" || ! vm_init_script >"$root/init" || ! chmod +x "$root/init" ||
    ! cp "$vm_kernel_dir"/*.ko "$vm_kernel_dir/order" "$root/lib/modules/" ||
    ! mknod -m 600 "$root/dev/console" c 5 1 ||
    ! (cd "$root" && find . | LC_ALL=C sort | busybox cpio -o -H newc >"$work/initramfs.cpio" 2>/dev/null); then
    rm -rf "$work"
    echo "the initramfs could not be made" >&2
    return 1
  fi
  rm -f "$vm_kernel_dir"/initramfs-*.cpio
  mv "$work/initramfs.cpio" "$vm_initramfs"
  rm -rf "$work"
  echo "initramfs $vm_initramfs ($(du -h "$vm_initramfs" | cut -f1))"
}

# What of the tree the root disk leaves empty: what the runs in the tree
# write (while the disk is being made, too), and what no run in the guest
# needs: /proc, /sys, /dev, /run, the temporary folders, root's home (wine's
# folder there is the native runs'), the X server's compiled keymaps (each
# start writes one), the logs and apt's downloads and lists.
vm_tree_skipped=(proc sys dev run tmp var/tmp root var/lib/xkb var/log var/cache/apt var/lib/apt/lists)

# vm_tree_changed STAMP: whether anything in the tree changed after STAMP was
# made: a file's or folder's status (ctime, which no unpacking or copying
# can set back) is newer. Left out: what the disk leaves empty, the resolver
# file copied in before every run and the sources' mount points.
vm_tree_changed() {
  local stamp=$1 top=${source_dir#/} args=() p
  top=${top%%/*}
  for p in "${vm_tree_skipped[@]}" src ${top:+"$top"}; do args+=(-path "$tree/$p" -o); done
  args+=(-path "$tree/etc/resolv.conf")
  [ -n "$(find "$tree" -mindepth 1 -xdev \( "${args[@]}" \) -prune -o -cnewer "$stamp" -print -quit)" ]
}

# vm_image_of_tree IMAGE SIZE: an ext4 image of the tree, the skipped folders
# empty: made from a view of the tree in a mount namespace of its own, with
# an empty tmpfs over each (nothing is mounted where the host sees it).
vm_image_of_tree() {
  # Its mounts private, so that none shows outside. In a chroot whose root is
  # no mount point (the i386 tree, whose namespace is private already) that
  # can't be set: there they stay as they are.
  local propagation=private
  mountpoint -q / || propagation=unchanged
  local namespace=(unshare --mount --propagation "$propagation")
  # (Without root, as the tests run: in a user namespace of its own.)
  [ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-root-user --mount --propagation "$propagation")
  local view
  view=$(mktemp -d "$vm_dir/view.XXXXXX")
  "${namespace[@]}" bash -c 'tree=$1 view=$2 image=$3 size=$4
    shift 4
    mount --bind "$tree" "$view" || exit 1
    for p; do
      [ -d "$view/$p" ] && [ ! -L "$view/$p" ] || continue
      mount -t tmpfs -o "size=1m,mode=$(stat -c %a "$view/$p")" tmpfs "$view/$p" || exit 1
    done
    mke2fs -q -F -t ext4 -L vantrel-root -E root_owner=0:0 -d "$view" "$image" "$size" >/dev/null' \
    bash "$tree" "$view" "$1" "$2" "${vm_tree_skipped[@]}"
  local status=$?
  rmdir "$view"
  return $status
}

# The root disk: reused while the tree is unchanged since it was made and the
# last run that used it ended cleanly; else made again from the tree (the
# tree's lock held, so that no installation changes the tree meanwhile).
vm_root_disk_locked() {
  local stamp=$vm_root.stamp dirty=$vm_root.dirty why=""
  if [ ! -f "$vm_root" ] || [ ! -f "$stamp" ]; then
    why="there is none yet"
  elif [ -e "$dirty" ]; then
    why="the last run that used it did not end cleanly"
  elif vm_tree_changed "$stamp"; then
    why="the tree changed after it was made"
  else
    echo "reusing the root disk $vm_root"
    return 0
  fi
  echo "making the root disk $vm_root from $tree: $why"
  mkdir -p "$vm_dir"
  rm -f "$vm_root" "$stamp" "$dirty" "$vm_root".new*
  # The stamp is older than every file read into the disk.
  touch "$vm_root.new.stamp"
  # The tree's size, room for wine's folder and the runs, and a margin.
  local size
  size=$(du -sm --one-file-system "$tree" | cut -f1)
  size=$((size + size / 4 + 1024))
  if ! vm_image_of_tree "$vm_root.new" "${size}M"; then
    rm -f "$vm_root".new*
    echo "mke2fs could not make the root disk from $tree" >&2
    return 1
  fi
  mv "$vm_root.new" "$vm_root"
  mv "$vm_root.new.stamp" "$stamp"
  echo "root disk $vm_root: ${size} MiB, $(du -sm "$vm_root" | cut -f1) MiB used"
}
vm_root_disk() {
  mkdir -p "$vm_dir"
  (
    flock 8
    with_tree_lock vm_root_disk_locked
  ) 8>"$vm_dir/root.lock"
}

# vm_disk_from FOLDER IMAGE: an ext4 image holding FOLDER, a little larger.
vm_disk_from() {
  local size
  size=$(du -sm "$1" | cut -f1)
  rm -f "$2"
  mke2fs -q -F -t ext4 -E root_owner=0:0 -d "$1" "$2" "$((size + size / 4 + 16))M" >/dev/null
}

# The accelerator and processor: KVM where the processor has its extensions,
# /dev/kvm can be opened and a probe boot there gets as far as the initramfs;
# else TCG, with a processor without AVX (Mesa's software GL driver and
# qemu's AVX don't go together) and without SMAP (qemu checks a 32-bit IRET's
# stack reads in user mode as the kernel's, and the guest kernel oopses on
# wine's IRET). Sets vm_accel.
vm_choose_accel() {
  vm_accel=(-accel tcg -cpu max,-avx,-avx2,-fma,-f16c,-smap)
  if ! grep -qwE 'vmx|svm' /proc/cpuinfo || [ ! -w /dev/kvm ]; then
    echo "TCG: the processor shows no virtualisation extensions, or /dev/kvm can't be opened"
    return 0
  fi
  local log
  mkdir -p "$vm_dir"
  log=$(mktemp "$vm_dir/probe.XXXXXX")
  if vm_qemu 30 "$log" -accel kvm -cpu host -append "console=ttyS0 panic=-1 vantrel.probe" &&
    grep -q 'vantrel-vm: probe passed' "$log"; then
    vm_accel=(-accel kvm -cpu host)
    echo "KVM: the probe boot passed"
  else
    echo "TCG: the kernel does not boot under KVM here"
  fi
  rm -f "$log"
}

# vm_qemu LIMIT LOG QEMU-ARGUMENT...: the guest with the kernel and the
# initramfs, the serial console written to LOG, ended after LIMIT seconds
# (TERM, then KILL). qemu dies with the script too (its parent's death
# signal). Returns qemu's status, 124 at the limit.
vm_qemu() {
  local limit=$1 log=$2 pid status
  shift 2
  : >"$log" || return 1
  setpriv --pdeathsig KILL timeout -k 10 "$limit" setpriv --pdeathsig KILL \
    qemu-system-x86_64 -nodefaults -no-user-config -machine pc -smp 2 -m 2048 -display none -no-reboot \
    -serial "file:$log" -kernel "$vm_kernel_dir/vmlinuz" -initrd "$vm_initramfs" "$@" &
  pid=$!
  trap 'kill -TERM $pid 2>/dev/null' INT TERM
  status=0
  wait "$pid" || status=$?
  # A signal ends the wait early: wait again for qemu's end.
  while kill -0 "$pid" 2>/dev/null; do wait "$pid" || status=$?; done
  trap - INT TERM
  return $status
}

# The console log's last lines, and the last stage the guest named.
vm_show_log() {
  local log=$1 stage
  stage=$(sed -n 's/^vantrel-vm: stage: \(.*\) (at [0-9.]* s)\r*$/\1/p' "$log" | grep -v '^the end' | tail -n 1)
  echo "the guest's last stage: ${stage:-none (it never reached its initramfs)}" >&2
  echo "--- the console log's last lines ($log)" >&2
  tail -n "$vm_console_lines" "$log" | tr -d '\r' >&2
  echo "---" >&2
}

# How long the guest took for each stage it named (the kernel's boot is the
# time until the first).
vm_stage_times() {
  sed -n 's/^vantrel-vm: stage: \(.*\) (at \([0-9.]*\) s)\r*$/\2 \1/p' "$1" | awk '
    { if (NR == 1) printf "the kernel %d s", $1; else printf ", %s %d s", name, $1 - at
      at = $1; $1 = ""; name = substr($0, 2) }
    END { if (NR) print "" }'
}

# vm_run JOB RESULTS [KERNEL-ARGUMENT...]: boots the guest with the folder
# JOB as its job and puts the job's results in the folder RESULTS (and the
# console log in RESULTS.log); shows the job's output (RESULTS/output.log,
# when it wrote one). Fails, showing the console log's last lines, when the
# guest did not end within the time limit, brought no results back, or its
# job failed (its status is RESULTS/status). One run at a time uses the root
# disk; the run's own disks are in $vm_dir/run, which a killed run leaves to
# the next.
vm_run() {
  local job=$1 results=$2 log=$2.log status=0
  shift 2
  [ -x "$job/init" ] || { echo "the job $job has no init" >&2; return 1; }
  mkdir -p "$vm_dir" "$(dirname "$results")"
  (
    flock 8
    local work=$vm_dir/run start status=0
    rm -rf "$work" "$results" "$log"
    mkdir "$work" && vm_disk_from "$job" "$work/job.img" && truncate -s 160M "$work/results.img" || exit 1
    touch "$vm_root.dirty"
    start=$SECONDS
    echo "booting the guest (${vm_accel[*]:1}; at most $vm_limit s; console log $log)"
    vm_qemu "$vm_limit" "$log" "${vm_accel[@]}" -append "console=ttyS0 panic=-1 $*" \
      -drive "if=none,id=root,format=raw,file=$vm_root" -device virtio-blk-pci,drive=root,serial=vantrel-root \
      -drive "if=none,id=job,format=raw,readonly=on,file=$work/job.img" -device virtio-blk-pci,drive=job,serial=vantrel-job \
      -drive "if=none,id=results,format=raw,file=$work/results.img" \
      -device virtio-blk-pci,drive=results,serial=vantrel-results -device virtio-rng-pci || status=$?
    echo "the guest ran $((SECONDS - start)) s: $(vm_stage_times "$log")"
    mkdir -p "$results"
    tar -xf "$work/results.img" -C "$results" --no-same-owner 2>/dev/null || true
    rm -rf "$work"
    [ -f "$results/root-unmounted" ] && rm -f "$vm_root.dirty"
    [ -f "$results/output.log" ] && cat "$results/output.log"
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
      echo "the virtual machine did not end within its limit of $vm_limit s (VANTREL_WIN32_VM_LIMIT)" >&2
    elif [ $status -gt 128 ]; then
      echo "qemu was ended by signal $((status - 128))" >&2
    elif [ $status -ne 0 ]; then
      echo "qemu failed (status $status)" >&2
    elif [ ! -f "$results/status" ]; then
      echo "the guest brought no results back" >&2
      status=1
    elif [ "$(cat "$results/status")" != 0 ]; then
      echo "the guest's job failed (status $(cat "$results/status"))" >&2
      status=1
    fi
    [ $status -eq 0 ] || { vm_show_log "$log"; exit 1; }
  ) 8>"$vm_dir/root.lock" || status=$?
  return $status
}
