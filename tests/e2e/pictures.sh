# How many pixels of two pictures differ by more than 3 %; sourced by the
# end-to-end scripts and the Windows smoke test, which give a fail function:
#   differ A.png B.png          prints the count
#   different A.png B.png [N]   whether more than N (default 200) differ
# Pictures that can't be read, or whose sizes differ, can't be compared: the
# reason goes to standard error and the status is 2 (compare itself would
# count 0 for them).
differ() {
  local sizes out status
  sizes=$(identify -format '%wx%h\n' "$1" "$2" 2>&1) || { echo "can't compare $1 and $2: $sizes" >&2; return 2; }
  if [ "$(echo "$sizes" | sed -n 1p)" != "$(echo "$sizes" | sed -n 2p)" ]; then
    echo "can't compare $1 and $2: their sizes differ (" $sizes ")" >&2
    return 2
  fi
  out=$(compare -fuzz 3% -metric AE "$1" "$2" null: 2>&1)
  status=$?
  if [ $status -gt 1 ]; then
    echo "can't compare $1 and $2: $out" >&2
    return 2
  fi
  awk '{ printf "%d\n", $1 + 0 }' <<<"$out"
}

# Pictures that can't be compared fail the test.
different() {
  cmp -s "$1" "$2" && return 1
  local n
  n=$(differ "$1" "$2") || fail "the pictures could not be compared"
  [ "$n" -gt "${3:-200}" ]
}
