# The shared part of the end-to-end runs of the real program: a fresh copy
# of the data, the program started in it under Xvfb, pictures of its window
# and waits for conditions. Sourced by the test_*.sh scripts with their
# arguments <vantrel binary> <data dir> <artefacts dir>; a script that needs
# an X display runs itself again under xvfb-run.
BIN=$(readlink -f "${1:?vantrel binary}")
DATA=$(readlink -f "${2:?data dir}")
ART=${3:?artefacts dir}
mkdir -p "$ART"
ART=$(readlink -f "$ART")

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BIN" "$DATA" "$ART"
fi

for tool in xdotool import compare convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

# In a sanitizer build the leak report must not hide the program's own exit
# status; leaks are judged below instead, by whose code allocated them.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=0"

WORK=$(mktemp -d /tmp/vantrel-e2e-XXXXXX)
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
PID=""
cleanup() {
    if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# Also used inside $(...): the message goes to stderr, and every caller of a
# substitution passes its failure on with "|| exit 1".
fail() {
    {
        echo "FAIL: $*"
        [ -f "$WORK/game/log.txt" ] && { echo "--- program output"; cat "$WORK/game/log.txt"; }
    } >&2
    exit 1
}

# A fresh copy of the data with a settings file for a 1024 x 768 window
# without sound; everything else at its default.
source "$(dirname "${BASH_SOURCE[0]}")/settings_file.sh"
new_game_dir() {
    rm -rf "$WORK/game"
    mkdir -p "$WORK/game"
    cp -r "$DATA/." "$WORK/game/"
    settings_file 1024 768 1 0 0 2 >"$WORK/game/settings.ini"
}

WID=""
GEOMETRY=""
# Starts the program in the game folder as it is (a second run keeps what
# the first one wrote).
launch_game() {
    (cd "$WORK/game" && SDL_AUDIODRIVER=dummy exec "$BIN" >"$WORK/game/log.txt" 2>&1) &
    PID=$!
    WID=$(timeout 30 xdotool search --sync --name "Vantrel 1.16b" 2>/dev/null | head -n 1)
    [ -n "$WID" ] || fail "no window named \"Vantrel 1.16b\" within 30 s"
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    GEOMETRY="${WIDTH}x${HEIGHT}+${X}+${Y}"
    [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1024x768"
}

start_game() {
    new_game_dir
    launch_game
}

alive() { kill -0 "$PID" 2>/dev/null; }

# Prints the leak reports (of a sanitizer build) whose allocation passed
# through the game's own sources; the GL driver's own leaks are not the game's.
own_leaks() {
    awk '
        function judge() { if (block ~ /\/(engine|world|singleplayer|twoplayer|editor)\//) { print block; found = 1 } }
        /^(Direct|Indirect) leak of/ { if (inleak) judge(); block = $0; inleak = 1; next }
        inleak && /^$/ { judge(); inleak = 0; next }
        inleak { block = block "\n" $0 }
        END { if (inleak) judge(); exit !found }
    ' "$1"
}

# The window's current picture, in a file of its own.
capture() {
    local file
    file=$(mktemp --suffix=.png "$SHOTS/captureXXXXXX") || fail "mktemp failed"
    import -window root -crop "$GEOMETRY" +repage "$file" 2>/dev/null || fail "import failed"
    echo "$file"
}

# How many pixels two pictures differ in (a small tolerance for dithering).
differ() { compare -fuzz 3% -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d\n", $1 + 0 }'; }
different() { [ "$(differ "$1" "$2")" -gt "${3:-200}" ]; }

# Waits (at most $1 seconds) until the picture stops changing; prints the
# last picture. A screen that keeps moving (a running game) is returned as it
# is when the time is up.
settle() {
    local limit=$1 last now start=$SECONDS
    last=$(capture) || exit 1
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        sleep 0.3
        alive || fail "the program ended unexpectedly"
        now=$(capture) || exit 1
        if ! different "$last" "$now" 50; then echo "$now"; return 0; fi
        last=$now
    done
    echo "$last"
}

# Waits (at most $2 seconds) until the picture differs from $1.
changed_from() {
    local before=$1 limit=$2 now start=$SECONDS
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        alive || fail "the program ended unexpectedly"
        now=$(capture) || exit 1
        if different "$before" "$now"; then echo "$now"; return 0; fi
        sleep 0.2
    done
    return 1
}

key() { xdotool key --delay 60 "$@"; }

# Whether a picture is black all over (its brightest pixel, 0 to 1, is dark).
brightest() { convert "$1" -colorspace Gray -format "%[fx:maxima]" info:; }
blank() { awk -v m="$(brightest "$1")" 'BEGIN { exit !(m < 0.05) }'; }

# Waits (at most $1 seconds) for a picture that is not black all over and
# prints it. Loading (the images at start-up, a level) draws nothing, for
# however long it takes on a busy machine.
drawn() {
    local limit=$1 shot start=$SECONDS
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        alive || fail "the program ended unexpectedly"
        shot=$(capture) || exit 1
        if ! blank "$shot"; then echo "$shot"; return 0; fi
        sleep 0.3
    done
    return 1
}

# The first picture after start-up, once drawn and come to rest.
first_picture() { drawn "$1" >/dev/null && settle 15; }

keep() { cp "$1" "$ART/e2e_$2.png"; echo "screenshot: $ART/e2e_$2.png"; }


# Escape in the title menu: the program must end within 10 s with status 0
# and no leak of its own.
quit_from_menu() {
    key Escape
    local waited=0
    while alive && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
    alive && fail "Escape in the title menu did not end the program within 10 s"
    wait "$PID"
    local status=$?
    PID=""
    [ $status -eq 0 ] || fail "exit status $status, not 0"
    if own_leaks "$WORK/game/log.txt" >"$WORK/leaks.txt"; then
        cat "$WORK/leaks.txt" >&2
        fail "the program leaks memory of its own"
    fi
}
