# The shared part of the end-to-end runs of the real program: a fresh copy
# of the data, the program started in it under Xvfb, pictures of its window,
# key presses and waits. Sourced by the test_*.sh scripts with their
# arguments <vantrel binary> <data dir> <artefacts dir>; a script started
# without an X display runs itself again under a new Xvfb (xserver.sh).
#
# No step relies on timing: every wait is for a condition (a window, a
# picture that changed, came to rest, or looks like an earlier one, a file, a
# process that ended), and every limit is generous, so that the scripts hold
# on a busy 2-core machine.
BIN=$(readlink -f "${1:?vantrel binary}")
DATA=$(readlink -f "${2:?data dir}")
ART=${3:?artefacts dir}
mkdir -p "$ART"
ART=$(readlink -f "$ART")

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
if [ -z "${DISPLAY:-}" ]; then
    under_x_server bash "$0" "$BIN" "$DATA" "$ART"
    exit $?
fi

# The longest any single wait may take, in seconds.
LIMIT=60
# A screen has come to rest when its picture has not changed for this long.
REST=2

for tool in xdotool import compare convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
wait_for_display "$LIMIT" || { echo "FAIL: the X display $DISPLAY did not answer within $LIMIT s"; exit 1; }

# In a sanitizer build the leak report must not hide the program's own exit
# status; leaks are judged by whose code allocated them (own_leaks).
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
# substitution passes its failure on with "|| exit 1" or "|| fail".
fail() {
    {
        echo "FAIL: $*"
        [ -f "$WORK/game/log.txt" ] && { echo "--- program output"; cat "$WORK/game/log.txt"; }
    } >&2
    exit 1
}

# A fresh copy of the data in $WORK/game with a settings file for a 1024 x 768
# window without sound; Style $1 (default 0), everything else at its default
# but Details 2.
source "$(dirname "${BASH_SOURCE[0]}")/settings_file.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pictures.sh"
new_game_dir() {
    local style=${1:-0} f="$WORK/game/settings.ini"
    rm -rf "$WORK/game"
    mkdir -p "$WORK/game"
    cp -r "$DATA/." "$WORK/game/"
    settings_file 1024 768 1 0 "$style" 2 >"$f"
}

# Starts the program in $WORK/game and waits for its window. Arguments are a
# command to run the program under (strace, setpriv ...); $PID is then that
# command's.
WID=""
GEOMETRY=""
launch_game() {
    (cd "$WORK/game" && SDL_AUDIODRIVER=dummy exec "$@" "$BIN" >"$WORK/game/log.txt" 2>&1) &
    PID=$!
    WID=$(timeout "$LIMIT" xdotool search --sync --name "Vantrel 1.16b" 2>/dev/null | head -n 1)
    [ -n "$WID" ] || fail "no window named \"Vantrel 1.16b\" within $LIMIT s"
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    GEOMETRY="${WIDTH}x${HEIGHT}+${X}+${Y}"
    [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1024x768"
}

# new_game_dir with the given arguments, then launch_game.
start_game() {
    new_game_dir "$@"
    launch_game
}

alive() { kill -0 "$PID" 2>/dev/null; }

# Waits until the program has ended (at most LIMIT seconds) and sets STATUS
# to its exit status; fails when it is still running. (Not inside $(...):
# only this shell can wait for the program.)
STATUS=""
ended() {
    local start=$SECONDS
    while alive && [ $((SECONDS - start)) -lt "$LIMIT" ]; do sleep 0.1; done
    alive && return 1
    # (A killed program's end is not reported by the shell.)
    wait "$PID" 2>/dev/null
    STATUS=$?
    PID=""
}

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

# The window's current picture, in a file of its own (raw PPM: two pictures
# of the same screen are the same bytes).
capture() {
    local file
    file=$(mktemp --suffix=.ppm "$SHOTS/captureXXXXXX") || fail "mktemp failed"
    import -window root -crop "$GEOMETRY" +repage "$file" 2>/dev/null || fail "import failed"
    echo "$file"
}

# Waits until the picture has not changed for REST seconds and prints it.
# Fails (returns 1) when the screen is still moving after LIMIT seconds.
settle() {
    local last now start=$SECONDS still=$SECONDS
    last=$(capture) || exit 1
    while [ $((SECONDS - start)) -lt "$LIMIT" ]; do
        sleep 0.2
        alive || fail "the program ended unexpectedly"
        now=$(capture) || exit 1
        if different "$last" "$now" 50; then
            still=$SECONDS
            last=$now
        elif [ $((SECONDS - still)) -ge "$REST" ]; then
            echo "$now"
            return 0
        fi
    done
    return 1
}

# Waits until the picture differs from $1 and prints it.
changed_from() {
    local before=$1 now start=$SECONDS
    while [ $((SECONDS - start)) -lt "$LIMIT" ]; do
        alive || fail "the program ended unexpectedly"
        now=$(capture) || exit 1
        if different "$before" "$now"; then echo "$now"; return 0; fi
        sleep 0.2
    done
    return 1
}

# Waits until the picture looks like $1 (at most 3000 pixels differ: the
# title craft may hover elsewhere) and has come to rest; prints it.
like() {
    local reference=$1 now start=$SECONDS
    while [ $((SECONDS - start)) -lt "$LIMIT" ]; do
        now=$(settle) || return 1
        if ! different "$reference" "$now" 3000; then echo "$now"; return 0; fi
    done
    return 1
}

key() { xdotool key --delay 60 "$@"; }

# Presses a key and waits until the screen has reacted and come to rest;
# prints the picture. Fails when nothing changes.
press() {
    local before
    before=$(capture) || exit 1
    key "$1"
    changed_from "$before" >/dev/null || return 1
    settle
}

# Whether a picture is black all over (its brightest pixel, 0 to 1, is dark).
brightest() { convert "$1" -colorspace Gray -format "%[fx:maxima]" info:; }
blank() { awk -v m="$(brightest "$1")" 'BEGIN { exit !(m < 0.05) }'; }

# Waits for a picture that is not black all over and prints it. Loading (the
# images at start-up, a level) draws nothing, for however long it takes.
drawn() {
    local shot start=$SECONDS
    while [ $((SECONDS - start)) -lt "$LIMIT" ]; do
        alive || fail "the program ended unexpectedly"
        shot=$(capture) || exit 1
        if ! blank "$shot"; then echo "$shot"; return 0; fi
        sleep 0.3
    done
    return 1
}

# The first picture after start-up, once drawn and come to rest.
first_picture() { drawn >/dev/null && settle; }

keep() { convert "$1" "$ART/e2e_$2.png"; echo "screenshot: $ART/e2e_$2.png"; }

# A part of a picture: WxH+X+Y from the top left.
crop() { convert "$1" -crop "$2" +repage "$3"; }

# The two-player result screens (1024 x 768): how many pixels of the
# winner's line (x 0.17W onward, 0.872H down one line of scale 1.3) pass the
# colour test $2 (an ImageMagick -fx expression of r, g, b).
winner_line_pixels() {
    convert "$1" -crop 700x26+174+99 +repage -fx "$2 ? 1 : 0" -format "%[fx:mean*w*h]" info: |
        awk '{ printf "%d\n", $1 + 0 }'
}

# The winner's number on a two-player result screen: its digit in the line
# "Congratulations Player %d - you win." at scale 1.3 (its pixels those that
# pass the colour test $2), matched against the digits of the white lines
# "Player 1 ..." and "Player 2 ..." (scale 1) on the same screen.
winner_number() {
    local shot=$1 w="$WORK/winner.png" one="$WORK/one.png" two="$WORK/two.png"
    # 23 characters of 0.0146W x 1.3 after 0.17W; a cell 0.0195W x 0.026H.
    convert "$shot" -crop 26x26+621+99 +repage -fx "$2 ? 1 : 0" "$w"
    for f in "$one:269" "$two:461"; do
        convert "$shot" -crop "20x20+308+${f#*:}" +repage -fx 'r > 0.75 && g > 0.75 && b > 0.75 ? 1 : 0' \
            -resize 26x26\! -threshold 50% "${f%:*}"
    done
    local d1 d2
    d1=$(differ "$w" "$one") || fail "the winner's number could not be read"
    d2=$(differ "$w" "$two") || fail "the winner's number could not be read"
    if [ "$d1" -lt "$d2" ]; then echo 1; else echo 2; fi
}

# Escape in the title menu: the program must end with status 0 and leak
# nothing of its own.
quit_from_menu() {
    key Escape
    ended || fail "Escape in the title menu did not end the program within $LIMIT s"
    [ "$STATUS" -eq 0 ] || fail "exit status $STATUS, not 0"
    if own_leaks "$WORK/game/log.txt" >"$WORK/leaks.txt"; then
        cat "$WORK/leaks.txt" >&2
        fail "the program leaks memory of its own"
    fi
}

# The time attack driven with Up held until the picture comes to rest: the
# result screen, on a map that leads straight to its goal. Prints the
# picture. Driving takes longer on a slow machine (the game runs in slow
# motion there), so this wait has a longer limit. A picture at rest that is
# still much like the one at the start (the result screen differs in nearly
# every pixel) is not the result: on a very slow machine (an emulated one)
# the first frames of the run can take longer than the rest.
drive_to_result() {
    local shot first start=$SECONDS
    first=$(capture) || exit 1
    xdotool keydown Up
    while [ $((SECONDS - start)) -lt 300 ] && alive; do
        if shot=$(settle) && different "$first" "$shot" 20000; then
            xdotool keyup Up
            echo "$shot"
            return 0
        fi
    done
    xdotool keyup Up
    return 1
}

# The campaign list's rows are the folder's campaigns in directory order: the
# place of $CAMPAIGN among them.
campaign_row() {
    local n=0 name
    while IFS= read -r name; do
        case "$name" in *.*) continue ;; *camp*) ;; *) continue ;; esac
        [ "$name" = "$CAMPAIGN" ] && { echo "$n"; return 0; }
        n=$((n + 1))
    done < <(ls -f "$WORK/game/maps")
    return 1
}

# From the title menu at its first entry ($1, its picture) to the level list
# of $CAMPAIGN. (Its pictures are kept on the way, named with the suffix $2;
# the last one is printed.)
to_level_list() {
    local menu=$1 shot row
    key Right
    shot=$(changed_from "$menu") || fail "Right did not turn the carousel"
    shot=$(settle) || exit 1
    keep "$shot" campaign_menu_entry >&2
    key Return
    shot=$(changed_from "$shot") || fail "Return on the campaign entry changed nothing"
    shot=$(settle) || exit 1
    blank "$shot" && fail "the campaign list is blank"
    keep "$shot" "campaign_list$2" >&2
    row=$(campaign_row) || fail "no $CAMPAIGN folder in the maps"
    local i
    for ((i = 0; i < row; i++)); do key Down; done
    shot=$(settle) || exit 1
    keep "$shot" "campaign_list_chosen$2" >&2
    key Return
    shot=$(changed_from "$shot") || fail "Return in the campaign list changed nothing"
    settle
}
