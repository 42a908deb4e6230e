#!/bin/bash
# Start-up and shut-down of the real program, each case in a fresh copy of
# the data folder:
#   bash test_startup.sh <vantrel binary> <data dir> <artefacts dir>
# Needs an X display (runs itself under a new Xvfb, xserver.sh, when there is
# none).
set -u

game=$(readlink -f "$1")
data=$(readlink -f "$2")
artefacts=$3
mkdir -p "$artefacts"
artefacts=$(readlink -f "$artefacts")

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
if [ -z "${DISPLAY:-}" ]; then
  under_x_server bash "$0" "$@"
  exit $?
fi

if [ ! -f "$data/gfx/titles.png" ] || [ ! -d "$data/sounds" ]; then
  echo "FAIL: the game's data is not in $data"
  exit 1
fi

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
title="Vantrel 1.16b"
failures=0
dirs=()
pids=()

# The longest any single wait may take, in seconds: every wait is for a
# condition, and the limits are generous so that a busy machine passes too.
limit=60

wait_for_display "$limit" || { echo "FAIL: the X display $DISPLAY did not answer within $limit s"; exit 1; }

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for d in "${dirs[@]}"; do rm -rf "$d"; done
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A fresh copy of the data folder; its path in $dir.
fresh_dir() {
  dir=$(mktemp -d /tmp/vantrel-e2e-XXXXXX)
  dirs+=("$dir")
  cp -r "$data/." "$dir/"
}

# settings.ini with the given width, height, windowed, Sounds and Style.
source "$(dirname "$0")/settings_file.sh"
write_settings() { settings_file "$1" "$2" "$3" "$4" "${5:-0}" 0 >"$dir/settings.ini"; }

# A sanitizer build of the game reports leaks at exit, but by then SDL_Quit has
# unloaded the GL driver, whose own leaks would show under an unknown module
# that no suppression can name: keep the software driver loaded for good.
# It is the driver of the game's own architecture: the multiarch folder of
# the C library the game links.
preload=""
if ldd "$game" 2>/dev/null | grep -q libasan; then
  arch=$(ldd "$game" | awk '$1 ~ /^libc\.so/ { n = split($3, p, "/"); print p[n - 1] }')
  [ -f "/usr/lib/$arch/dri/swrast_dri.so" ] && preload=/usr/lib/$arch/dri/swrast_dri.so
fi

# Starts the game in $dir; its pid in $pid, its output in $dir/out and $dir/err.
start_game() {
  if [ -n "$preload" ]; then
    (cd "$dir" && LD_PRELOAD="$preload" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      exec "$game" >"$dir/out" 2>"$dir/err") &
  else
    (cd "$dir" && exec "$game" >"$dir/out" 2>"$dir/err") &
  fi
  pid=$!
  pids+=("$pid")
}

# Waits at most $2 seconds for process $1 to end; its exit status in $status
# (124 when it is still running).
wait_exit() {
  local p=$1 limit=$(($2 * 10)) i=0
  while kill -0 "$p" 2>/dev/null && [ $i -lt $limit ]; do
    sleep 0.1
    i=$((i + 1))
  done
  if kill -0 "$p" 2>/dev/null; then
    status=124
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  else
    wait "$p"
    status=$?
  fi
}

# The game's window: its id in $window (empty when none appeared within $1 s
# or the game ended first).
find_window() {
  local limit=$(($1 * 10)) i=0
  window=""
  while [ $i -lt $limit ] && kill -0 "$pid" 2>/dev/null; do
    window=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return
    sleep 0.1
    i=$((i + 1))
  done
}

# Waits at most $limit seconds until the screen shows more than black (the
# first frame is drawn once start-up is done), then keeps the picture in the
# artefacts folder as $1.png.
screenshot_when_drawn() {
  local file="$artefacts/$1.png" i=0
  while [ $i -lt $((limit * 2)) ] && kill -0 "$pid" 2>/dev/null; do
    import -window root "$file" 2>/dev/null &&
      awk -v m="$(convert "$file" -colorspace Gray -format "%[fx:maxima]" info: 2>/dev/null)" \
        'BEGIN { exit !(m >= 0.05) }' && return 0
    sleep 0.5
    i=$((i + 1))
  done
  fail "$1: nothing drawn within $limit s"
}

# Presses Escape in the game's window and expects a clean end.
quit_with_escape() {
  local name=$1
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --clearmodifiers Escape
  wait_exit "$pid" "$limit"
  [ "$status" = 0 ] || {
    fail "$name: Escape ended the game with status $status (expected 0)"
    tail -n 30 "$dir/err" | sed 's/^/    /'
  }
}

# A start-up that must fail: the expected line on the named stream, status 255.
expect_fatal() {
  local name=$1 stream=$2 message=$3
  start_game
  wait_exit "$pid" "$limit"
  [ "$status" = 255 ] || {
    fail "$name: status $status (expected 255)"
    tail -n 30 "$dir/err" | sed 's/^/    /'
  }
  grep -qxF "$message" "$dir/$stream" || {
    local streamName=output
    [ "$stream" = err ] && streamName=error
    fail "$name: \"$message\" not on standard $streamName"
    sed 's/^/    /' "$dir/out" "$dir/err"
  }
}

echo "== windowed 800 x 600"
fresh_dir
write_settings 800 600 1 1
cp "$dir/settings.ini" "$dir/settings.before"
start_game
find_window "$limit"
if [ -z "$window" ]; then
  fail "windowed 800x600: no window titled \"$title\""
  sed 's/^/    /' "$dir/out" "$dir/err"
else
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "windowed 800x600: window is ${WIDTH}x${HEIGHT}"
  [ "$(xdotool getwindowname "$window")" = "$title" ] || fail "windowed 800x600: caption differs"
  screenshot_when_drawn startup_800x600
  quit_with_escape "windowed 800x600"
  cmp -s "$dir/settings.ini" "$dir/settings.before" || fail "windowed 800x600: settings.ini was rewritten"
fi

echo "== a width of 0 and a height below 0 take the default size"
fresh_dir
write_settings 0 -5 1 0
start_game
find_window "$limit"
if [ -z "$window" ]; then
  fail "width 0, height -5: no window titled \"$title\""
  sed 's/^/    /' "$dir/out" "$dir/err"
else
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "width 0, height -5: window is ${WIDTH}x${HEIGHT}, not 1024x768"
  screenshot_when_drawn startup_size_defaults
  quit_with_escape "width 0, height -5"
fi

echo "== no gfx/titles.png"
fresh_dir
write_settings 800 600 1 1
rm "$dir/gfx/titles.png"
expect_fatal "no titles" out "Titles-texture not found."

echo "== no gfx/font1.png"
fresh_dir
write_settings 800 600 1 1
rm "$dir/gfx/font1.png"
expect_fatal "no font" out "Font-texture not found."

echo "== a shared texture missing"
fresh_dir
write_settings 800 600 1 1
rm "$dir/gfx/gui.png"
expect_fatal "no gui.png" out "Textures not found."

echo "== a sound file missing"
fresh_dir
write_settings 800 600 1 1
rm "$dir/sounds/life.wav"
expect_fatal "no life.wav" err "One or more sound files not found."

echo "== Sounds 0 without a sounds folder"
fresh_dir
write_settings 800 600 1 0
rm -rf "$dir/sounds"
start_game
find_window "$limit"
if [ -z "$window" ]; then
  fail "sounds off: the game did not start"
  sed 's/^/    /' "$dir/out" "$dir/err"
else
  quit_with_escape "sounds off"
fi

echo "== a style whose images are missing falls back to the first style"
fresh_dir
write_settings 800 600 1 1 1
# Two complete styles; the second in listing order loses an image that can't animate.
first=$(python3 -c 'import os; print([n for n in os.listdir("'"$dir"'/gfx") if "." not in n][0])')
cp -r "$dir/gfx/$first" "$dir/gfx/copystyle"
second=$(python3 -c 'import os; print([n for n in os.listdir("'"$dir"'/gfx") if "." not in n][1])')
rm "$dir/gfx/$second/menu00.png"
start_game
find_window "$limit"
if [ -z "$window" ]; then
  fail "style fallback: the game did not start with a broken style 1"
  sed 's/^/    /' "$dir/out" "$dir/err"
else
  quit_with_escape "style fallback"
fi

echo "== no settings.ini"
fresh_dir
rm -f "$dir/settings.ini"
start_game
find_window "$limit"
if [ -z "$window" ]; then
  fail "no settings.ini: the game did not start"
  sed 's/^/    /' "$dir/out" "$dir/err"
else
  screenshot_when_drawn startup_defaults
  quit_with_escape "no settings.ini"
fi
grep -qF "Error: settings.ini not found - using default settings." "$dir/err" ||
  fail "no settings.ini: the message is not on standard error"
[ ! -e "$dir/settings.ini" ] || fail "no settings.ini: start-up wrote one"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all start-up cases passed"
