#!/bin/bash
# Fails when a tracked C++ file (.cpp, .h) of the work tree is not formatted
# as .clang-format says, or when clang-format-14 is missing. Checks the whole
# tree, on every branch and on main, uncommitted changes included.
#   bash tools/check-format.sh
set -u
cd "$(dirname "$0")/.."
formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "format: $formatter is missing (bash tools/install-deps.sh installs it)" >&2
  exit 1
fi
files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "format: no C++ files found (not a git work tree?)" >&2
  exit 1
fi
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
bad=()
for f in "${files[@]}"; do
  "$formatter" --style=file "$f" >"$tmp" || { echo "format: $formatter failed on $f" >&2; exit 1; }
  cmp -s "$tmp" "$f" || { bad+=("$f"); diff -u "$f" "$tmp" | head -n 40; }
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "format: ${#bad[@]} of ${#files[@]} C++ files are not formatted as .clang-format says:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "format: apply with $formatter -i FILE..." >&2
  exit 1
fi
echo "format: all ${#files[@]} C++ files formatted as .clang-format says"
