#!/bin/bash
# Fails when lines that a change touches are not formatted as .clang-format
# says. Only the lines that differ from the base are checked: the check
# passes on a tree that was never formatted as a whole, and does nothing when
# nothing changed.
#   bash tools/check-format.sh [base]
# base is a commit; by default the commit where HEAD leaves main (HEAD itself
# on main), so a branch is checked for what it changes, uncommitted changes
# included.
set -e
cd "$(dirname "$0")/.."
base=${1:-}
if [ -z "$base" ]; then
  if git rev-parse -q --verify main >/dev/null; then
    base=$(git merge-base HEAD main)
  else
    base=HEAD
  fi
fi
out=$(git clang-format-14 --binary clang-format-14 --extensions cpp,h --diff "$base" -- 2>&1) || true
case "$out" in
  diff*)
    echo "$out"
    echo "Lines changed since $(git rev-parse --short "$base") are not formatted: apply the diff above" \
      "(git clang-format-14 --binary clang-format-14 --extensions cpp,h $base)."
    exit 1
    ;;
  *)
    echo "format: ${out:-nothing to check}"
    ;;
esac
