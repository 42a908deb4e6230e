#!/bin/bash
# A level file that can't be played is refused at once by every list that
# offers it, with one line on standard error saying why, and the game
# answers on: the real program under Xvfb, with such a file as the first map
# of the map list, the castle and race tabs, a campaign and the editor's
# load dialog. Three kinds, a run each: a level of one block more than a
# level may hold, a FIFO in the level's place (whose open would wait for a
# writer for ever), and an empty file. With the FIFOs, the map list's second
# map has a FIFO as its ghost, the race map's preview and another campaign's
# description are FIFOs too, and a map's name is too long for the map list.
#
#   bash test_unplayable_levels.sh <vantrel binary> <data dir> <artefacts dir>
#
# Path: the map list, Return on the bad map (the list stays and still
# answers: Down moves on); with the FIFOs, Return on the second map plays it
# and Escape leaves it; the two-player modes, Return on the bad castle and
# race maps (back on the mode selection, which still answers); the
# campaign's level list, Return on the bad level (the list stays; a skip
# still works); the editor, Return on the bad level in its load dialog (the
# editor stays empty); quit.
set -u

source "$(dirname "$0")/lib.sh"

SOURCE=$(readlink -f "$(dirname "$0")/../..")
BOUND=$(sed -n 's/^const int MaxLevelBlocks = \([0-9]*\);.*/\1/p' "$SOURCE/world/level.h")
[ -n "$BOUND" ] || fail "no MaxLevelBlocks in world/level.h"
CAMPAIGN=firstcamp
BAD_LEVELS=(00-bad.slv ca-00-bad.slv ra-00-bad.slv "$CAMPAIGN/s-00-bad.slv")
# Every file a FIFO takes the place of: the levels, a ghost, a preview and a
# campaign's description.
FIFOS=("${BAD_LEVELS[@]}" 01-first-flight.gho ra-00-bad.png sidecamp/description.txt)
LONG_NAME=$(printf 'z%.0s' {1..60}).slv

# BOUND + 1 plain blocks along a lane, with the medal header: a level in
# every way but its size.
make_huge() {
    python3 - "$WORK/game/maps/${BAD_LEVELS[0]}" "$((BOUND + 1))" <<'PY'
import struct, sys
path, count = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as f:
    f.write(struct.pack("<5i", -1, 0, 0, 0, count))
    for i in range(count):
        f.write(struct.pack("<16i", 0, 1500, 0, 1000 * i, 3000, 500, 1000, 1, 1, 1, 8, 0, 0, 0, 0, 0))
PY
    local copy
    for copy in "${BAD_LEVELS[@]:1}"; do cp "$WORK/game/maps/${BAD_LEVELS[0]}" "$WORK/game/maps/$copy"; done
}

make_fifo() {
    local fifo
    for fifo in "${FIFOS[@]}"; do
        rm -f "$WORK/game/maps/$fifo"
        mkfifo "$WORK/game/maps/$fifo" || fail "mkfifo $fifo failed"
    done
    cp "$WORK/game/maps/01-first-flight.slv" "$WORK/game/maps/$LONG_NAME"
}

# A text of the program's output said exactly once. (A line may follow a
# message without a line break, such as the missing multiplayer.ini's.)
said_once() {
    local said
    said=$(grep -cF "$1" "$WORK/game/log.txt")
    [ "$said" -eq 1 ] || fail "\"$1\" was said $said times, not once"
}

make_empty() {
    local bad
    for bad in "${BAD_LEVELS[@]}"; do : >"$WORK/game/maps/$bad"; done
}

# Return on a screen whose first row is the bad level: it must come back to
# (or stay on) a screen like $1, and the key $2 must still change it.
refused_and_answering() {
    local before=$1 shot
    key Return
    shot=$(settle) || fail "the screen did not come to rest after Return on the $KIND level ($3)"
    different "$before" "$shot" && fail "Return on the $KIND level left the list ($3)"
    keep "$shot" "${KIND}_level_refused_$3" >&2
    key "$2"
    changed_from "$shot" >/dev/null || fail "the list no longer answers after the $KIND level ($3)"
    settle
}

for KIND in huge fifo empty; do
    new_game_dir
    "make_$KIND"
    launch_game

    menu=$(first_picture) || fail "the title menu is blank"
    maps=$(press Return) || fail "Return on the first entry changed nothing"
    keep "$maps" "${KIND}_level_map_list"
    shot=$(refused_and_answering "$maps" Down map_list) || exit 1
    if [ "$KIND" = fifo ]; then
        key Return
        changed_from "$shot" >/dev/null || fail "Return on the map with a FIFO for its ghost did not start it"
        run=$(drawn) || fail "the time attack is blank"
        keep "$run" fifo_ghost_time_attack
        key Escape
        changed_from "$run" >/dev/null || fail "Escape did not leave the time attack"
        settle >/dev/null || exit 1
    fi
    key Escape
    menu=$(like "$menu") || fail "Escape in the map list did not return to the menu"

    press Right >/dev/null || fail "Right did not turn the carousel"
    press Right >/dev/null || fail "Right did not turn the carousel"
    modes=$(press Return) || fail "Return on the two-player entry changed nothing"
    keep "$modes" "${KIND}_level_castle_tab"
    races=$(refused_and_answering "$modes" Right castle) || exit 1
    shot=$(refused_and_answering "$races" Left race) || exit 1
    key Escape
    settle >/dev/null || exit 1
    press Left >/dev/null || fail "Left did not turn the carousel"
    menu=$(press Left) || fail "Left did not turn the carousel"

    levels=$(to_level_list "$menu" "_$KIND") || exit 1
    keep "$levels" "${KIND}_level_level_list"
    shot=$(refused_and_answering "$levels" s level_list) || exit 1
    keep "$shot" "${KIND}_level_level_list_skipped"
    key Escape
    settle >/dev/null || exit 1
    key Escape
    menu=$(settle) || exit 1

    # The editor, three entries on from the campaigns; its load button.
    for i in 1 2 3; do menu=$(press Right) || fail "Right did not turn the carousel"; done
    editor=$(press Return) || fail "Return on the editor entry changed nothing"
    keep "$editor" "${KIND}_level_editor"
    xdotool mousemove "$((X + 1000))" "$((Y + 170))" click 1
    dialog=$(changed_from "$editor") || fail "the load button opened no dialog"
    dialog=$(settle) || exit 1
    keep "$dialog" "${KIND}_level_editor_load_dialog"
    key Return
    shot=$(like "$editor") || fail "Return on the $KIND level in the load dialog did not come back to the empty editor"
    keep "$shot" "${KIND}_level_editor_refused"
    key Escape
    like "$menu" >/dev/null || fail "Escape in the editor did not return to the menu"
    quit_from_menu
    grep -q "Level not found" "$WORK/game/log.txt" && fail "a refused level was reported as missing"

    if [ "$KIND" = fifo ]; then
        # Each FIFO said once, and the long name.
        for fifo in "${FIFOS[@]}"; do
            said=$(grep -cF "Error: maps/$fifo can't be read (a FIFO, not a regular file)" "$WORK/game/log.txt")
            [ "$said" -eq 1 ] || fail "the FIFO maps/$fifo was reported $said times, not once"
        done
        said=$(grep -cF "Error: maps/$LONG_NAME is not listed: its name is longer than 63 characters." \
            "$WORK/game/log.txt")
        [ "$said" -eq 1 ] || fail "the map with a long name was reported $said times, not once"
    else
        # Each refusal said once, with the file and the reason: the four
        # lists, and the editor's load of the map list's level.
        [ "$KIND" = huge ] && why="it holds more than $BOUND blocks" || why="it is empty"
        for bad in "${BAD_LEVELS[@]}"; do said_once "Error: maps/$bad can't be played: $why."; done
        said_once "/${BAD_LEVELS[0]} can't be loaded: $why."
    fi
    grep "^Error:" "$WORK/game/log.txt"
done
echo "PASS"
