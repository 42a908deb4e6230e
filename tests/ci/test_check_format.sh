#!/bin/bash
# tools/check-format.sh on a small repository of its own, on its main
# branch: it passes on formatted files, and fails on a committed badly
# formatted line, on an uncommitted one, and when clang-format-14 is missing.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

repo=$work/repo
mkdir -p "$repo/tools" "$repo/engine"
cp "$source_dir/tools/check-format.sh" "$repo/tools/"
cp "$source_dir/.clang-format" "$repo/"
cat >"$repo/engine/sum.cpp" <<'CPP'
#include "engine/sum.h"

int sum(int a, int b) { return a + b; }
CPP
cat >"$repo/engine/sum.h" <<'CPP'
#pragma once

int sum(int a, int b);
CPP
git -C "$repo" init -q -b main
git -C "$repo" -c user.name=t -c user.email=t@t add -A
git -C "$repo" -c user.name=t -c user.email=t@t commit -q -m formatted

# run EXPECTED_STATUS WHAT [PATH]: the check's status and what it printed.
run() {
  local expected=$1 what=$2 path=${3:-$PATH} out status
  out=$(PATH=$path "$BASH" "$repo/tools/check-format.sh" 2>&1)
  status=$?
  if [ "$expected" = pass ] && [ $status -ne 0 ]; then fail "$what: exit $status, expected 0: $out"; fi
  if [ "$expected" = fail ] && [ $status -eq 0 ]; then fail "$what: exit 0, expected a failure: $out"; fi
  echo "$what: exit $status"
  last_output=$out
}

run pass "formatted files on main"
case "$last_output" in *"all 2 C++ files"*) ;; *) fail "the check did not count both files: $last_output" ;; esac

# A badly formatted line, committed on main: nothing differs from HEAD, and
# the check still finds it.
echo 'int   twice(int a){return 2*a;}' >>"$repo/engine/sum.cpp"
git -C "$repo" -c user.name=t -c user.email=t@t commit -q -am "a bad line"
run fail "a committed badly formatted line"
case "$last_output" in *engine/sum.cpp*) ;; *) fail "the failure does not name the file: $last_output" ;; esac
git -C "$repo" -c user.name=t -c user.email=t@t revert --no-edit HEAD >/dev/null
run pass "the line reverted"

# The same line, not committed yet.
echo 'int   twice(int a){return 2*a;}' >>"$repo/engine/sum.h"
run fail "an uncommitted badly formatted line"
git -C "$repo" checkout -q -- engine/sum.h

# Without the formatter: the tools the script needs, clang-format-14 left out.
bin=$work/bin
mkdir -p "$bin"
for tool in git cmp diff head mktemp rm cat dirname; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
run fail "clang-format-14 missing" "$bin"
case "$last_output" in *"clang-format-14 is missing"*) ;; *) fail "the failure does not say the formatter is missing: $last_output" ;; esac

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
