#!/bin/bash
# Every X server that the project's scripts start is one that never resets
# (-noreset): each line of a script in tools/, tests/ and .ci/, and of
# test.sh and play.sh, that starts xvfb-run or Xvfb passes -noreset, or the
# arguments of tests/e2e/xserver.sh, which pass it. The check is first held
# against lines it must refuse and lines it must let pass (this script's
# own, which are left out of the scan).
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# starts_without_noreset FILE...: each command of the files (lines ending in
# a backslash joined to the next) that starts an X server without -noreset,
# as FILE:LINE: command. Comment lines are no commands.
starts_without_noreset() {
  awk '
    FNR == 1 { joined = ""; first = 0 }
    {
      if (joined == "") first = FNR
      if ($0 ~ /\\$/) { joined = joined substr($0, 1, length($0) - 1); next }
      line = joined $0
      joined = ""
      if (line ~ /^[ \t]*#/) next
      if (line !~ /(^|[ \t;&|(`"'"'"'])(xvfb-run|Xvfb)([ \t]|$)/) next
      if (line ~ /-noreset/ || line ~ /\$\{?X_SERVER_ARGS/) next
      print FILENAME ":" first ": " line
    }
  ' "$@"
}

# --- The check itself.
cat >"$work/refused.sh" <<'EOF'
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
  rm -rf "$WINEPREFIX" && xvfb-run -a wineboot --init && wineserver -w
(Xvfb :7 -screen 0 800x600x24 2>log) &
xvfb-run -a \
  -s "-screen 0 640x480x24" ./unit_tests
EOF
cat >"$work/passed.sh" <<'EOF'
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest
xvfb-run -a -e "$log" -s "$X_SERVER_ARGS" "$@"
# runs itself under xvfb-run when there is no display
echo "the program under Xvfb, killed by strace"
xvfb-run -a \
  -s "-screen 0 640x480x24 -noreset" ./unit_tests
EOF
refused=$(starts_without_noreset "$work/refused.sh" | cut -d: -f2 | tr '\n' ' ')
[ "$refused" = "1 2 3 4 " ] || fail "the check refused the lines $refused of its own sample, not 1 2 3 4"
passed=$(starts_without_noreset "$work/passed.sh")
[ -z "$passed" ] || fail "the check refused lines that pass -noreset or are no commands: $passed"

# --- The project's scripts.
cd "$source_dir" || exit 1
grep -q '^X_SERVER_ARGS=.*-noreset' tests/e2e/xserver.sh || fail "tests/e2e/xserver.sh starts its server without -noreset"
scripts=()
while IFS= read -r f; do scripts+=("$f"); done < <(find tools tests .ci -type f \( -name '*.sh' -o -path '.ci/*' \) ! -path tests/ci/test_x_servers.sh |
  LC_ALL=C sort)
scripts+=(test.sh play.sh)
[ ${#scripts[@]} -gt 10 ] || fail "only ${#scripts[@]} scripts found in $source_dir"
found=$(starts_without_noreset "${scripts[@]}")
[ -z "$found" ] || fail "X servers started without -noreset:"$'\n'"$found"
echo "${#scripts[@]} scripts checked"

[ $failures -eq 0 ] && echo "PASS" || echo "$failures failure(s)"
[ $failures -eq 0 ]
