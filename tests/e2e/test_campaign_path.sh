#!/bin/bash
# A campaign played end to end: the real program in a fresh copy of the data,
# driven with real key presses under Xvfb.
#
#   bash test_campaign_path.sh <vantrel binary> <data dir> <artefacts dir>
#
# Path: the title menu's second entry; the campaign list, down to Training
# Camp; its level list; the first level, driven with Up held until the goal;
# back on the level list; Escape to the campaign list and the menu; quit.
# Then a second run of the program in the same folder: the level list shows
# the second level open and the rank, and "single.stat" holds the result.
set -u

source "$(dirname "$0")/lib.sh"

CAMPAIGN=firstcamp
LEVEL=s-01-first-steps.slv
STAT="$WORK/game/maps/$CAMPAIGN/single.stat"

# How many pixels of text (white or magenta: strong red and blue, which the
# red nebula behind has not) a window rectangle holds (x, y from the top
# left, in a 1024 x 768 picture).
bright_in() {
    convert "$1" -crop "$2" +repage -fx "(r>0.8&&b>0.8)?1:0" -format "%[fx:int(mean*w*h+0.5)]" info:
}

# The level list's rows: row r's text lies from y 768 - int(0.716 * 768) +
# r * int(0.039 * 768), 18 high, from x 0.0488 * 1024.
row_box() { echo "250x18+50+$((219 + $1 * 29))"; }
FOOTER_BOX="560x18+409+598"

# Escape from the level list to the campaign list and to the menu.
back_to_menu() {
    local shot=$1
    key Escape
    shot=$(changed_from "$shot") || fail "Escape did not leave the level list"
    shot=$(settle) || exit 1
    key Escape
    shot=$(changed_from "$shot") || fail "Escape did not leave the campaign list"
    settle >/dev/null || exit 1
}

# A little-endian 32-bit value of a file at a byte offset.
le32() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }

# --- first run: the first level to its goal
start_game
rm -f "$WORK/game/maps/$CAMPAIGN/single.stat"
menu=$(first_picture) || fail "the title menu is blank"
levels=$(to_level_list "$menu" "") || exit 1
keep "$levels" level_list_new
[ "$(bright_in "$levels" "$(row_box 0)")" -gt 100 ] || fail "the level list shows no first row"
[ "$(bright_in "$levels" "$(row_box 1)")" -lt 10 ] || fail "a new campaign shows a second row"

key Return
play=$(changed_from "$levels") || fail "Return in the level list did not start the level"
play=$(drawn) || fail "the campaign level is blank"
keep "$play" campaign_level
xdotool keydown Up
# Driving to the goal takes longer on a slow machine (the game runs in slow
# motion there), so this wait alone has a longer limit.
start=$SECONDS
shot=""
while [ ! -s "$STAT" ] && [ $((SECONDS - start)) -lt 300 ]; do
    alive || fail "the program ended while driving"
    [ -z "$shot" ] && { shot=$(capture) || exit 1; keep "$shot" campaign_level_driving; }
    sleep 0.1
done
xdotool keyup Up
[ -s "$STAT" ] || fail "no single.stat within 300 s of driving"
after=$(settle) || exit 1
keep "$after" level_list_after_goal
different "$play" "$after" 3000 || fail "the goal did not leave the level"
[ "$(bright_in "$after" "$(row_box 1)")" -gt 100 ] || fail "the second row did not open after the goal"
back_to_menu "$after"
quit_from_menu

# --- what the goal stored
size=$(stat -c %s "$STAT")
count=$(ls "$WORK/game/maps/$CAMPAIGN" | grep -c '^s-.*\.slv')
[ "$size" -eq $((8 + 73 * count)) ] || fail "single.stat is $size bytes, not 8 + 73 x $count"
[ "$(le32 "$STAT" 0)" -eq "$count" ] || fail "single.stat counts $(le32 "$STAT" 0) levels"
[ "$(le32 "$STAT" 4)" -eq 1 ] || fail "the progress is $(le32 "$STAT" 4), not 1"
name=$(head -c 72 "$STAT" | tail -c 64 | tr -d '\0')
[ "$name" = "$LEVEL" ] || fail "the first record is \"$name\", not $LEVEL"
ms=$(le32 "$STAT" 73)
lives=$(le32 "$STAT" 77)
[ "$ms" -gt 0 ] && [ "$ms" -lt 99999999 ] || fail "the stored time is $ms ms"
[ "$lives" -eq 5 ] || fail "the stored lives left are $lives, not 5"
cp "$STAT" "$ART/e2e_single.stat"
echo "single.stat: progress 1, $LEVEL in $ms ms with $lives lives left"

# --- second run: the level list remembers
launch_game
menu=$(first_picture) || fail "the title menu is blank in the second run"
again=$(to_level_list "$menu" "_second_run") || exit 1
keep "$again" level_list_second_run
[ "$(bright_in "$again" "$(row_box 1)")" -gt 100 ] || fail "the second level is not open in a new run"
different "$levels" "$again" 500 || fail "the level list looks as it did before the goal"
# The footer changed from "Number of lives lost: 0 - Newbie" to "... - Veteran".
convert "$levels" -crop "$FOOTER_BOX" +repage "$SHOTS/footer_before.png"
convert "$again" -crop "$FOOTER_BOX" +repage "$SHOTS/footer_after.png"
different "$SHOTS/footer_before.png" "$SHOTS/footer_after.png" 20 || fail "the rank in the footer did not change"
key Down
down=$(settle) || exit 1
keep "$down" level_list_second_row
different "$again" "$down" 200 || fail "Down did not move to the second level"
back_to_menu "$down"
quit_from_menu
echo "PASS"
