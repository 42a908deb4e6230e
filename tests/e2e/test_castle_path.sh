#!/bin/bash
# The castle attack end to end, as two players at one keyboard would play
# it: the real program in a fresh copy of the data, driven with real key
# presses under Xvfb.
#
#   bash test_castle_path.sh <vantrel binary> <data dir> <artefacts dir>
#
# Path: the title menu's two-player entry; the mode selection opens on the
# Castle Attack tab, whose first map (ca-bridges, its causeway runs straight
# from castle to castle) Return starts with the castles' lives at one; Player
# 2 holds forward and drives into Player 1's castle, which falls, and the
# result screen names Player 2; Escape back to the mode selection and the
# title menu, and quit. Checks that Return wrote the options, that the split
# screen shows both castles' views, that Player 2's half moved with it, the
# winner's number on the result screen, the exit status, and keeps a
# screenshot of every screen.
set -u

source "$(dirname "$0")/lib.sh"

# The castle attack's winner is named in yellow.
YELLOW='r > 0.6 && g > 0.6 && b < 0.45'

# The drive from castle to castle takes a few seconds of game time; a busy
# machine runs the game slower, so allow plenty.
DRIVE_LIMIT=120

start_game
printf '[CASTLE-ATTACK]\nlives = 1\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 5\ngravity = 8\n\n' \
    >"$WORK/game/multiplayer.ini"
menu=$(first_picture) || fail "the title menu is blank"
keep "$menu" castle_menu

# --- the third entry of the title menu: two players, on the Castle Attack tab
key Right
settle >/dev/null || exit 1
key Right
entry=$(settle) || exit 1
key Return
modesel=$(changed_from "$entry") || fail "Return on the two-player entry changed nothing"
modesel=$(settle) || exit 1
blank "$modesel" && fail "the mode selection is blank"
keep "$modesel" castle_modesel

# --- Return starts the castle attack on the first castle map
key Return
start=$(changed_from "$modesel") || fail "Return on the Castle Attack tab did not start the castle attack"
start=$(drawn) || fail "the castle attack is blank"
start=$(settle) || exit 1
keep "$start" castle_split_screen
crop "$start" 1024x384+0+0 "$WORK/upper_start.png"
crop "$start" 1024x384+0+384 "$WORK/lower_start.png"
blank "$WORK/upper_start.png" && fail "Player 1's half is blank"
blank "$WORK/lower_start.png" && fail "Player 2's half is blank"
expected=$'[CASTLE-ATTACK]\nlives = 1\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 5\ngravity = 8'
[ "$(cat "$WORK/game/multiplayer.ini")" = "$expected" ] || fail "multiplayer.ini does not hold the options: $(cat "$WORK/game/multiplayer.ini")"

# --- Player 2 (w) drives straight ahead; Player 1 waits in its castle
xdotool keydown w
moved=""
began=$SECONDS
while [ $((SECONDS - began)) -lt "$LIMIT" ]; do
    alive || fail "the program ended during the castle attack"
    driving=$(capture) || exit 1
    crop "$driving" 1024x384+0+384 "$WORK/lower_after.png"
    if different "$WORK/lower_start.png" "$WORK/lower_after.png" 2000; then moved=1; break; fi
    sleep 0.3
done
[ -n "$moved" ] || fail "Player 2's half did not move within $LIMIT s"
keep "$driving" castle_driving

# --- into Player 1's castle: the result screen
result=""
began=$SECONDS
while [ $((SECONDS - began)) -lt $DRIVE_LIMIT ]; do
    alive || fail "the program ended during the castle attack"
    shot=$(capture) || exit 1
    if [ "$(winner_line_pixels "$shot" "r > 0.7 && g > 0.7 && b < 0.3")" -gt 150 ]; then
        result=$shot
        break
    fi
    sleep 0.5
done
xdotool keyup w
[ -n "$result" ] || fail "no result screen within $DRIVE_LIMIT s of driving"
result=$(settle) || exit 1
keep "$result" castle_result
[ "$(winner_number "$result" "$YELLOW")" = 2 ] || fail "the result screen does not name Player 2 as the winner"
echo "the result screen names Player 2"

# --- Escape: the mode selection; Escape: the title menu; quit
key Escape
back=$(changed_from "$result") || fail "Escape left the result screen unchanged"
back=$(settle) || exit 1
keep "$back" castle_back_to_modesel
different "$modesel" "$back" 3000 && fail "Escape on the result screen did not return to the mode selection"
key Escape
changed_from "$back" >/dev/null || fail "Escape did not leave the mode selection"
settle >/dev/null || exit 1
quit_from_menu
echo "PASS"
