#!/bin/bash
# Compares the screenshots of two test runs pixel by pixel: the artefacts
# folders that test.sh fills (build/artefacts), of two builds, say before and
# after a change that must leave every picture as it was. The tests' pictures
# are the same from one run to the next, so any difference comes from the
# code. Prints each picture that differs or is missing and fails if any does.
#   bash tools/compare-pictures.sh <folder A> <folder B>
set -e
a=$1
b=$2
if [ ! -d "$a" ] || [ ! -d "$b" ]; then
  echo "usage: $0 <folder A> <folder B>" >&2
  exit 2
fi
same=0
bad=0
for pa in "$a"/*.png; do
  name=$(basename "$pa")
  pb=$b/$name
  if [ ! -f "$pb" ]; then
    echo "missing in $b: $name"
    bad=$((bad + 1))
    continue
  fi
  pixels=$(compare -metric AE "$pa" "$pb" null: 2>&1) || true
  if [ "$pixels" = "0" ]; then
    same=$((same + 1))
  else
    echo "differs: $name ($pixels pixels)"
    bad=$((bad + 1))
  fi
done
echo "$same pictures the same, $bad different or missing"
[ "$bad" -eq 0 ]
