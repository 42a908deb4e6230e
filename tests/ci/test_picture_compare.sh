#!/bin/bash
# The end-to-end tests' picture comparison (tests/e2e/pictures.sh): a count
# for pictures of one size, and a failure, not a count of 0, for pictures of
# different sizes or one that can't be read.
set -u
source "$(dirname "$0")/../e2e/pictures.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 40x30 xc:black "$work/black.png"
convert -size 40x30 xc:black -fill white -draw 'rectangle 0,0 9,9' "$work/square.png"
convert -size 41x30 xc:black "$work/wider.png"
printf 'not a picture' >"$work/broken.png"
failures=0
# case: A B EXPECTED (a count, or "fails")
while read -r a b expected; do
  out=$(differ "$work/$a" "$work/$b" 2>/dev/null)
  status=$?
  if [ "$expected" = fails ]; then
    [ $status -eq 2 ] || { echo "FAIL: $a against $b: status $status, output '$out', expected a failure"; failures=$((failures + 1)); }
  else
    [ $status -eq 0 ] && [ "$out" = "$expected" ] ||
      { echo "FAIL: $a against $b: status $status, output '$out', expected $expected"; failures=$((failures + 1)); }
  fi
done <<'CASES'
black.png black.png 0
black.png square.png 100
black.png wider.png fails
black.png missing.png fails
black.png broken.png fails
CASES
[ $failures -eq 0 ] || exit 1
echo "all cases passed"
