#!/bin/bash
# The host side of the virtual machine that runs the Windows smoke test
# (tools/win32-vm.sh): which way the smoke test goes, when the cached root
# disk is made again, and how a run that hangs, panics or fails ends, with a
# stand-in for qemu that plays each guest. Needs no root, qemu or kernel.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/vantrel-vm-test-XXXXXX)
trap 'rm -rf "$work"' EXIT

cache=$work/cache
tree=$work/tree
source_dir=/work/sources
with_tree_lock() { "$@"; }
VANTREL_WIN32_VM_LIMIT=3
# shellcheck source=../../tools/win32-vm.sh
source "$here/../../tools/win32-vm.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- Which way: the setting, then the kernel.
kernel_runs_i386=0
runs_i386() { [ "$kernel_runs_i386" = 1 ]; }
while read -r setting emulate kernel limit want; do
  [ "$setting" = - ] && setting=""
  [ "$emulate" = - ] && emulate=""
  kernel_runs_i386=$kernel
  if got=$(VANTREL_WIN32_VM=$setting VANTREL_I386_EMULATE=$emulate vm_limit=$limit win32_route 2>&1); then
    got=${got%% *}
  else
    got=error
  fi
  [ "$got" = "$want" ] ||
    fail "VANTREL_WIN32_VM='$setting', VANTREL_I386_EMULATE='$emulate', limit $limit, the kernel runs i386: $kernel: $got, not $want"
done <<'EOF'
-   - 1 1800 native
-   - 0 1800 vm
0   - 1 1800 native
0   - 0 1800 vm
1   - 1 1800 vm
1   - 0 60   vm
-   1 1 1800 vm
0   1 1 1800 vm
-   0 1 1800 native
yes - 1 1800 error
2   - 0 1800 error
1   - 1 0    error
-   - 0 10m  error
-   - 1 10m  native
EOF

# --- The root disk: reused while the tree is unchanged, made again after
# any change that reaches the guest, or after a run that did not end cleanly.
mkdir -p "$tree"/{etc,usr/bin,var/lib/dpkg,var/lib/xkb,var/cache/apt,root,tmp,work/sources,proc}
echo one >"$tree/usr/bin/tool"
echo old >"$tree/usr/bin/gone"
echo 'Package: base' >"$tree/var/lib/dpkg/status"
echo nameserver >"$tree/etc/resolv.conf"
chmod 1777 "$tree/tmp"
echo running >"$tree/tmp/a-run-s-file"
disk_file() { debugfs -R "cat $1" "$vm_root" 2>/dev/null; }
made_again() {
  local out
  out=$(vm_root_disk_locked) || { fail "the root disk could not be made: $out"; return 2; }
  case "$out" in *"making the root disk"*) return 0 ;; *"reusing the root disk"*) return 1 ;; esac
  fail "neither made nor reused: $out"
  return 2
}
made_again || fail "no root disk was made at first"
[ "$(disk_file /usr/bin/tool)" = one ] || fail "the first root disk does not hold the tree's files"
[ -z "$(disk_file /tmp/a-run-s-file)" ] || fail "the root disk holds what a run in the tree wrote to /tmp"
debugfs -R "stat /tmp" "$vm_root" 2>/dev/null | grep -q 'Mode:  01777' || fail "the root disk's /tmp is not the tree's"
while IFS='|' read -r change want; do
  eval "$change"
  if made_again; then got=made; else got=reused; fi
  [ "$got" = "$want" ] || fail "after '$change' the root disk was $got, not $want"
done <<'EOF'
true|reused
echo two >"$tree/usr/bin/tool"|made
touch -d 2001-01-01 "$tree/usr/bin/unpacked"|made
echo 'Package: wine' >>"$tree/var/lib/dpkg/status"|made
rm "$tree/usr/bin/gone"|made
chmod 700 "$tree/usr/bin/tool"|made
mkdir "$tree/usr/share"|made
echo x >"$tree/root/.bash_history"; echo y >"$tree/tmp/t"; echo z >"$tree/var/cache/apt/p.deb"|reused
echo other >"$tree/etc/resolv.conf"; mkdir "$tree/work/other"; mkdir "$tree/proc/1"|reused
touch "$tree/var/lib/xkb/server-0.xkm"; rm "$tree/var/lib/xkb/server-0.xkm"|reused
touch "$vm_root.dirty"|made
true|reused
EOF
[ "$(disk_file /usr/bin/tool)" = two ] || fail "the root disk made again does not hold the changed file"
[ -z "$(disk_file /usr/bin/gone)" ] || fail "the root disk made again still holds a removed file"

# --- Runs, with a stand-in for qemu that plays the guest named on its kernel
# command line (vantrel.test=...), writes the console log and, for a guest
# that gets as far, the results disk.
mkdir -p "$work/bin" "$work/job"
printf '#!/bin/bash\nexit 0\n' >"$work/job/init"
chmod +x "$work/job/init"
cat >"$work/bin/qemu-system-x86_64" <<'EOF'
#!/bin/bash
log="" results="" guest=""
while [ $# -gt 0 ]; do
  case "$1" in
    -serial) log=${2#file:} ;;
    -append) guest=$(sed -n 's/.*vantrel\.test=\([a-z-]*\).*/\1/p' <<<"$2") ;;
    -drive) case "$2" in *id=results,*) results=${2##*file=} ;; esac ;;
  esac
  shift
done
echo $$ >"$QEMU_PID_FILE"
boot() { printf 'Linux version 6.1.0\r\nvantrel-vm: stage: the initramfs (at 5.10 s)\r\n' >>"$log"; }
give_back() {  # STATUS [FILE TEXT]
  local d
  d=$(mktemp -d)
  echo "$1" >"$d/status"
  touch "$d/root-unmounted"
  [ $# -gt 1 ] && { mkdir -p "$d/$(dirname "$2")"; echo "$3" >"$d/$2"; }
  tar -cf "$results" -C "$d" .
  rm -rf "$d"
}
case "$guest" in
  passes) boot; give_back 0 win32/title_menu.png picture; echo 'vantrel-vm: stage: the end, status 0 (at 9.50 s)' >>"$log" ;;
  no-display) boot; give_back 1 output.log "FAIL: the program ended before its window appeared" ;;
  panics) printf 'Linux version 6.1.0\nKernel panic - not syncing: No working init found\n' >>"$log" ;;
  no-disk) echo "qemu-system-x86_64: -drive: Could not open the image" >&2; exit 1 ;;
  killed) boot; kill -TERM $$ ;;
  hangs) boot; echo 'vantrel-vm: stage: wine'"'"'s folder (at 7.00 s)' >>"$log"; exec sleep 600 ;;
esac
exit 0
EOF
chmod +x "$work/bin/qemu-system-x86_64"
PATH=$work/bin:$PATH
export QEMU_PID_FILE=$work/qemu.pid
vm_kernel_dir=$work vm_initramfs=$work/initramfs.cpio vm_accel=(-accel tcg)
touch "$vm_kernel_dir/vmlinuz" "$vm_initramfs"
while IFS='|' read -r guest want dirty expected; do
  rm -f "$vm_root.dirty" "$work/qemu.pid"
  start=$SECONDS
  # As the script runs it: in a step, under set -e.
  out=$( (set -e; vm_run "$work/job" "$work/out/results" "vantrel.test=$guest") 2>&1)
  status=$?
  took=$((SECONDS - start))
  if [ "$want" = pass ]; then [ $status -eq 0 ] || fail "$guest: failed (status $status): $out"; fi
  if [ "$want" = fail ]; then [ $status -ne 0 ] || fail "$guest: passed: $out"; fi
  while IFS= read -r -d ';' text; do
    [[ "$out" == *"$text"* ]] || fail "$guest: the output does not say \"$text\": $out"
  done <<<"$expected;"
  [ $took -le $((vm_limit + 12)) ] || fail "$guest: took $took s with a limit of $vm_limit s"
  if [ "$guest" = passes ] && [ "$(cat "$work/out/results/win32/title_menu.png" 2>/dev/null)" != picture ]; then
    fail "$guest: the results did not come back"
  fi
  if [ -e "$vm_root.dirty" ]; then got=dirty; else got=clean; fi
  [ "$got" = "$dirty" ] || fail "$guest: the root disk is left $got, not $dirty"
  pid=$(cat "$work/qemu.pid" 2>/dev/null)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    fail "$guest: qemu still runs"
    kill -KILL "$pid"
  fi
  [ ! -e "$cache/win32-vm/run" ] || fail "$guest: the run's disks were left in the cache"
done <<'EOF'
passes|pass|clean|the kernel 5 s, the initramfs 4 s
no-display|fail|clean|FAIL: the program ended before its window appeared;the guest's job failed (status 1);the guest's last stage: the initramfs
panics|fail|dirty|the guest brought no results back;Kernel panic - not syncing: No working init found;the guest's last stage: none
no-disk|fail|dirty|qemu failed (status 1);Could not open the image
killed|fail|dirty|qemu was ended by signal 15;the guest's last stage: the initramfs
hangs|fail|dirty|did not end within its limit of 3 s;the guest's last stage: wine's folder;the console log's last lines
EOF

if [ $failures -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "PASS"
