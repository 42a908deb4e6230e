#!/bin/bash
# A start of the game as a player would make it, to hold the Windows build
# against the Linux one (tools/platform-win32.sh runs it on both):
#
#   bash smoke.sh <pictures dir> <reference pictures dir or -> <game folder> <command...>
#
# Copies the game folder (the data, and for Windows the program with its DLLs)
# into a fresh folder with a settings file for a 1024 x 768 window without
# sound, starts the command there, and expects the "Vantrel 1.16b" window at
# that size, the title menu, Return leading to the map list and Escape twice
# ending the program with status 0. The title menu and the map list are kept
# as title_menu.png and map_list.png; with a reference folder each must match
# the reference picture of the same name within a small tolerance, so the
# map list shows the same shipped maps. The folders are copied in sorted
# order: where the system lists a folder in creation order, both builds then
# list the maps and styles alike. Without a display it runs itself again
# under a new Xvfb (tests/e2e/xserver.sh), and the game starts once that
# display answers.
set -u

OUT=${1:?pictures dir}
REF=${2:?reference dir or -}
GAME=$(readlink -f "${3:?game folder}")
shift 3
[ $# -gt 0 ] || { echo "usage: smoke.sh <pictures dir> <reference dir or -> <game folder> <command...>" >&2; exit 2; }
mkdir -p "$OUT"
OUT=$(readlink -f "$OUT")
[ "$REF" = - ] || REF=$(readlink -f "$REF")

source "$(dirname "$0")/../e2e/xserver.sh"
if [ -z "${DISPLAY:-}" ]; then
  under_x_server bash "$0" "$OUT" "$REF" "$GAME" "$@"
  exit $?
fi

# Limits for a slow machine: an emulated i386 wine takes minutes to start.
START_LIMIT=600
SCREEN_LIMIT=120
TOLERANCE=${SMOKE_TOLERANCE:-4000}  # pixels out of 786,432 that may differ by more than 3%

WORK=$(mktemp -d /tmp/vantrel-smoke-XXXXXX)
PID=""
cleanup() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  {
    echo "FAIL: $*"
    [ -f "$WORK/game/log.txt" ] && { echo "--- program output"; tail -n 40 "$WORK/game/log.txt"; }
  } >&2
  exit 1
}

# Copies folder $1 to $2, every entry created in sorted order.
sorted_copy() {
  local from=$1 to=$2 entry
  mkdir -p "$to"
  while IFS= read -r entry; do
    if [ -d "$from/$entry" ]; then mkdir -p "$to/$entry"; else cp "$from/$entry" "$to/$entry"; fi
  done < <(cd "$from" && find . -mindepth 1 | LC_ALL=C sort)
}

sorted_copy "$GAME" "$WORK/game"
source "$(dirname "$0")/../e2e/settings_file.sh"
source "$(dirname "$0")/../e2e/pictures.sh"
settings_file 1024 768 1 0 0 2 >"$WORK/game/settings.ini"

alive() { kill -0 "$PID" 2>/dev/null; }

GEOMETRY=""
capture() {
  local file
  file=$(mktemp --suffix=.png "$WORK/shotXXXXXX") || fail "mktemp failed"
  import -window root -crop "$GEOMETRY" +repage "$file" 2>/dev/null || fail "import failed"
  echo "$file"
}

blank() { awk -v m="$(convert "$1" -colorspace Gray -format "%[fx:maxima]" info:)" 'BEGIN { exit !(m < 0.05) }'; }

# The picture once it is drawn (not black) and has come to rest, within $1 s.
at_rest() {
  local limit=$1 start=$SECONDS last now
  last=$(capture) || exit 1
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    sleep 0.5
    alive || fail "the program ended unexpectedly"
    now=$(capture) || exit 1
    if ! blank "$now" && ! different "$last" "$now" 50; then echo "$now"; return 0; fi
    last=$now
  done
  return 1
}

# Waits (at most $2 seconds) until the picture differs from $1.
changed_from() {
  local before=$1 limit=$2 start=$SECONDS now
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    alive || fail "the program ended unexpectedly"
    now=$(capture) || exit 1
    if different "$before" "$now"; then return 0; fi
    sleep 0.3
  done
  return 1
}

# Keeps picture $1 as $2.png and holds it against the reference.
keep_and_match() {
  cp "$1" "$OUT/$2.png"
  echo "picture: $OUT/$2.png"
  [ "$REF" = - ] && return 0
  [ -f "$REF/$2.png" ] || fail "no reference picture $REF/$2.png"
  local n
  n=$(differ "$OUT/$2.png" "$REF/$2.png") || fail "$2 could not be held against the reference picture"
  echo "$2: $n pixels differ from the reference (at most $TOLERANCE)"
  [ "$n" -le "$TOLERANCE" ] || fail "$2 does not match the reference picture"
}

key() { xdotool key --delay 80 "$@"; }

wait_for_display $SCREEN_LIMIT || fail "the X display $DISPLAY did not answer within $SCREEN_LIMIT s"
(cd "$WORK/game" && SDL_AUDIODRIVER=dummy exec "$@" >"$WORK/game/log.txt" 2>&1) &
PID=$!
WID=""
start=$SECONDS
while [ -z "$WID" ] && [ $((SECONDS - start)) -lt $START_LIMIT ]; do
  alive || fail "the program ended before its window appeared"
  WID=$(xdotool search --name '^Vantrel 1\.16b$' 2>/dev/null | head -n 1)
  [ -n "$WID" ] || sleep 0.5
done
[ -n "$WID" ] || fail "no window named \"Vantrel 1.16b\" within $START_LIMIT s"
echo "window after $((SECONDS - start)) s"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "the window is ${WIDTH}x${HEIGHT}, not 1024x768"
GEOMETRY="${WIDTH}x${HEIGHT}+${X}+${Y}"
# Without a window manager the keys go where the pointer is.
xdotool mousemove --sync $((X + 512)) $((Y + 384)) 2>/dev/null

menu=$(at_rest $START_LIMIT) || fail "the title menu did not appear within $START_LIMIT s"
keep_and_match "$menu" title_menu

key Return
changed_from "$menu" $SCREEN_LIMIT || fail "Return in the title menu changed nothing"
maps=$(at_rest $SCREEN_LIMIT) || fail "the map list did not come to rest"
keep_and_match "$maps" map_list

key Escape
changed_from "$maps" $SCREEN_LIMIT || fail "Escape in the map list changed nothing"
back=$(at_rest $SCREEN_LIMIT) || fail "the title menu did not come back"
different "$menu" "$back" "$TOLERANCE" && fail "Escape in the map list did not lead back to the title menu"

key Escape
start=$SECONDS
while alive && [ $((SECONDS - start)) -lt $SCREEN_LIMIT ]; do sleep 0.2; done
alive && fail "Escape in the title menu did not end the program within $SCREEN_LIMIT s"
wait "$PID"
status=$?
PID=""
[ $status -eq 0 ] || fail "the program ended with status $status, not 0"
echo "PASS: window, title menu, map list, status 0"
