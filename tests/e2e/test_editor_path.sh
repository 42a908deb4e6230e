#!/bin/bash
# A level built in the editor and played, end to end: the real program in a
# fresh copy of the data under Xvfb, driven with xdotool's mouse and keys.
#
#   bash test_editor_path.sh <vantrel binary> <data dir> <artefacts dir>
#
# Path: from the title menu into the editor; place and size a long start
# block and a goal block after it with the mouse; save it as "my-track" with
# medal times; Escape to the title menu; open the map list, start the new
# map and drive it to its goal; store the record. Checks the saved file, the
# result screen, the record in "highscore.hsc" and the ghost file, and the
# exit status; keeps screenshots of every step in the artefacts dir. Every
# step waits for a condition, within lib.sh's generous limit: the picture
# changed or came to rest, or a file appeared.
set -u

source "$(dirname "$0")/lib.sh"

# The top view from its default height: world (x, z) on the plane y = 0 to
# window pixels, for the 1024 x 768 window (40 degrees of vertical view from
# 48000 up: 2 x 48000 x tan 20 degrees over 768 pixels per unit).
UNITS_PER_PIXEL=$(awk 'BEGIN { printf "%.4f", 2 * 48000 * sin(20 * 3.14159265 / 180) / cos(20 * 3.14159265 / 180) / 768 }')
pixel_x() { awk -v x="$1" -v s="$UNITS_PER_PIXEL" 'BEGIN { printf "%d", 512 - x / s + 0.5 }'; }
pixel_y() { awk -v z="$1" -v s="$UNITS_PER_PIXEL" 'BEGIN { printf "%d", 384 - z / s + 0.5 }'; }

mouse_to() { xdotool mousemove "$((X + $1))" "$((Y + $2))"; sleep 0.2; }
click_at() { mouse_to "$1" "$2"; xdotool click 1; sleep 0.2; }

# Presses at world point (x1, z1), drags to (x2, z2) and releases.
drag_world() {
    local ax ay bx by
    ax=$(pixel_x "$1"); ay=$(pixel_y "$2"); bx=$(pixel_x "$3"); by=$(pixel_y "$4")
    mouse_to "$ax" "$ay"
    xdotool mousedown 1; sleep 0.2
    mouse_to $(((ax + bx) / 2)) $(((ay + by) / 2))
    mouse_to "$bx" "$by"
    xdotool mouseup 1; sleep 0.2
}

# Waits for a file.
appears() {
    local file=$1 start=$SECONDS
    while [ $((SECONDS - start)) -lt "$LIMIT" ]; do
        [ -f "$file" ] && return 0
        alive || fail "the program ended unexpectedly"
        sleep 0.3
    done
    return 1
}

# Turns the carousel of the title menu by n entries to the right.
turn_right() {
    local i shot
    for ((i = 0; i < $1; i++)); do
        shot=$(press Right) || fail "Right did not turn the carousel"
    done
    echo "$shot"
}

start_game
menu=$(first_picture) || fail "the title menu is blank or does not come to rest"
keep "$menu" editor_menu

# --- into the editor (the fifth entry)
shot=$(turn_right 4) || exit 1
keep "$shot" editor_menu_entry
key Return
editor=$(changed_from "$shot") || fail "Return on the editor entry changed nothing"
editor=$(settle) || fail "the screen did not come to rest"
blank "$editor" && fail "the editor is blank"
keep "$editor" editor_empty

# --- a start block 1200 wide and 12000 long, and a goal block after it
drag_world 100 100 -1250 12100
shot=$(changed_from "$editor") || fail "dragging on empty space placed no block"
click_at 990 670  # the palette's goal kind
drag_world 350 12250 -1550 14500
built=$(settle) || fail "the screen did not come to rest"
different "$shot" "$built" || fail "the second drag placed no block"
keep "$built" editor_two_blocks

# --- save as my-track with medal times
click_at 1000 123
dialog=$(changed_from "$built") || fail "the save button opened no dialog"
xdotool key --delay 30 --repeat 32 BackSpace
key m y minus t r a c k
dialog=$(settle) || fail "the screen did not come to rest"
keep "$dialog" editor_save_dialog
key Return
medals=$(changed_from "$dialog") || fail "Return in the save dialog did not ask for the medal times"
key 0 1 0 0 0 0 Down 0 0 4 0 0 0 Down 0 0 2 5 0 0
medals=$(settle) || fail "the screen did not come to rest"
keep "$medals" editor_medal_dialog
key Return
appears "$WORK/game/maps/my-track.slv" || fail "no maps/my-track.slv after the medal times"
size=$(stat -c %s "$WORK/game/maps/my-track.slv")
[ "$size" -eq 148 ] || fail "maps/my-track.slv holds $size bytes, not 20 + 2 x 64"
cp "$WORK/game/maps/my-track.slv" "$ART/e2e_my-track.slv"
saved=$(settle) || fail "the screen did not come to rest"
keep "$saved" editor_saved

# --- back to the title menu and into the map list (two entries on: quit, time attack)
key Escape
menu=$(changed_from "$saved") || fail "Escape did not leave the editor"
menu=$(settle) || fail "the screen did not come to rest"
keep "$menu" editor_back_in_menu
shot=$(turn_right 2) || exit 1
key Return
maps=$(changed_from "$shot") || fail "Return on the time-attack entry changed nothing"
maps=$(settle) || fail "the screen did not come to rest"
# The new map sorts after the nine shipped ones.
for i in 1 2 3 4 5 6 7 8 9; do key Down; done
maps=$(settle) || fail "the screen did not come to rest"
keep "$maps" editor_map_list

# --- play it to its goal
key Return
race=$(changed_from "$maps") || fail "Return in the map list did not start my-track"
race=$(drawn) || fail "the time attack is blank"
keep "$race" editor_map_played
result=$(drive_to_result) || fail "the run never came to the result screen"
keep "$result" editor_map_result
# A first run of a map is a record: Return stores it and plays again.
key Return
appears "$WORK/game/maps/my-track.gho" || fail "no ghost file after the result screen"
grep -q "my-track.slv" "$WORK/game/highscore.hsc" || fail "highscore.hsc holds no record of my-track.slv"
again=$(drawn) || fail "the time attack is blank after the result screen"
keep "$again" editor_map_again

# --- Escape to the map list and the menu, and quit
key Escape
shot=$(changed_from "$again") || fail "Escape did not leave the time attack"
shot=$(settle) || fail "the screen did not come to rest"
key Escape
menu=$(changed_from "$shot") || fail "Escape did not leave the map list"
menu=$(settle) || fail "the screen did not come to rest"
quit_from_menu
echo "PASS"
