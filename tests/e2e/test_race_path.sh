#!/bin/bash
# The two-player race end to end, as two players at one keyboard would play
# it: the real program in a fresh copy of the data, driven with real key
# presses under Xvfb.
#
#   bash test_race_path.sh <vantrel binary> <data dir> <artefacts dir>
#
# Path: the title menu's two-player entry; the mode selection's three tabs;
# on Options the race's lives down to one; back to the Race tab and Return on
# its first map; both players drive (Player 2 forward off the start block's
# middle, Player 1 backward off its near end), both fall and are out of
# lives, and the result screen names Player 2, who got farther; Escape back
# to the mode selection and the title menu, and quit. Checks that Return
# wrote the options into "multiplayer.ini", that each half of the split
# screen moved with its player, the winner's number on the result screen, the
# exit status, and keeps a screenshot of every screen.
set -u

source "$(dirname "$0")/lib.sh"

# The race's winner is named in red.
RED='r > 0.6 && g < 0.45'

# The race ends within this many seconds of driving, however slow the machine.
RACE_LIMIT=$((3 * LIMIT))

start_game
printf '[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 8\ngravity = 8\n\n' \
    >"$WORK/game/multiplayer.ini"
menu=$(first_picture) || fail "the title menu is blank or does not come to rest"
keep "$menu" race_menu

# --- the third entry of the title menu: two players
key Right
settle >/dev/null || fail "the screen did not come to rest"
key Right
entry=$(settle) || fail "the screen did not come to rest"
keep "$entry" race_menu_two_players
key Return
castle=$(changed_from "$entry") || fail "Return on the two-player entry changed nothing"
castle=$(settle) || fail "the screen did not come to rest"
blank "$castle" && fail "the mode selection is blank"
keep "$castle" modesel_castle

# --- the Race tab, the Options tab
key Right
race_tab=$(changed_from "$castle") || fail "Right did not show the Race tab"
race_tab=$(settle) || fail "the screen did not come to rest"
keep "$race_tab" modesel_race
key Right
options=$(changed_from "$race_tab") || fail "Right did not show the Options tab"
options=$(settle) || fail "the screen did not come to rest"
keep "$options" modesel_options
# The race's lives are the fourth row: 8 from the file, one press makes 1.
key Down Down Down space
options_changed=$(changed_from "$options") || fail "the options did not change"
options_changed=$(settle) || fail "the screen did not come to rest"
keep "$options_changed" modesel_options_one_life
grep -q $'^lives = 8$' <(sed -n 7p "$WORK/game/multiplayer.ini") || fail "the file changed before Return"

# --- back to the Race tab; Return on its first map starts the race
key Left
race_tab=$(changed_from "$options_changed") || fail "Left did not show the Race tab"
race_tab=$(settle) || fail "the screen did not come to rest"
key Return
start=$(changed_from "$race_tab") || fail "Return on the Race tab did not start the race"
start=$(drawn) || fail "the race is blank"
keep "$start" race_split_screen
expected=$'[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 1\ngravity = 8'
[ "$(cat "$WORK/game/multiplayer.ini")" = "$expected" ] || fail "multiplayer.ini does not hold the options: $(cat "$WORK/game/multiplayer.ini")"

# --- both drive: Player 2 (w) forward, Player 1 (Down) backward, until
# each half of the split screen has moved with its player
xdotool keydown w keydown Down
crop "$start" 1024x384+0+0 "$WORK/upper_before.png"
crop "$start" 1024x384+0+384 "$WORK/lower_before.png"
upper_moved=0
lower_moved=0
began=$SECONDS
while [ $((SECONDS - began)) -lt "$LIMIT" ] && { [ $upper_moved = 0 ] || [ $lower_moved = 0 ]; }; do
    alive || fail "the program ended during the race"
    driving=$(capture) || exit 1
    crop "$driving" 1024x384+0+0 "$WORK/upper_after.png"
    crop "$driving" 1024x384+0+384 "$WORK/lower_after.png"
    different "$WORK/upper_before.png" "$WORK/upper_after.png" 2000 && upper_moved=1
    different "$WORK/lower_before.png" "$WORK/lower_after.png" 2000 && lower_moved=1
done
keep "$driving" race_driving
[ $upper_moved = 1 ] || fail "Player 1's half did not move"
[ $lower_moved = 1 ] || fail "Player 2's half did not move"

# --- both fall and are out of lives: the result screen
result=""
began=$SECONDS
while [ $((SECONDS - began)) -lt $RACE_LIMIT ]; do
    alive || fail "the program ended during the race"
    shot=$(capture) || exit 1
    if [ "$(winner_line_pixels "$shot" "r > 0.7 && g < 0.3 && b < 0.3")" -gt 150 ]; then
        result=$shot
        break
    fi
    sleep 0.5
done
xdotool keyup w keyup Down
[ -n "$result" ] || fail "no result screen within $RACE_LIMIT s of driving"
result=$(settle) || fail "the screen did not come to rest"
keep "$result" race_result
[ "$(winner_number "$result" "$RED")" = 2 ] || fail "the result screen does not name Player 2 as the winner"
echo "the result screen names Player 2"

# --- Escape: the mode selection; Escape: the title menu; quit
key Escape
back=$(changed_from "$result") || fail "Escape left the result screen unchanged"
back=$(settle) || fail "the screen did not come to rest"
keep "$back" race_back_to_modesel
different "$race_tab" "$back" 3000 && fail "Escape on the result screen did not return to the mode selection"
key Escape
menu_again=$(changed_from "$back") || fail "Escape did not leave the mode selection"
settle >/dev/null || fail "the screen did not come to rest"
quit_from_menu
echo "PASS"
