#!/bin/bash
# A level file of one block more than a level may hold is refused at once by
# every list that offers it: the real program under Xvfb, with such a file
# as the first map of the map list, the castle and race tabs and a campaign.
#
#   bash test_huge_level.sh <vantrel binary> <data dir> <artefacts dir>
#
# Path: the map list, Return on the huge map (the list stays and still
# answers: Down moves on); the two-player modes, Return on the huge castle
# and race maps (back on the mode selection, which still answers); the
# campaign's level list, Return on the huge level (the list stays; a skip
# still works); quit.
set -u

source "$(dirname "$0")/lib.sh"

SOURCE=$(readlink -f "$(dirname "$0")/../..")
BOUND=$(sed -n 's/^const int MaxLevelBlocks = \([0-9]*\);.*/\1/p' "$SOURCE/world/level.h")
[ -n "$BOUND" ] || fail "no MaxLevelBlocks in world/level.h"
CAMPAIGN=firstcamp

new_game_dir
# BOUND + 1 plain blocks along a lane, with the medal header: a level in
# every way but its size.
python3 - "$WORK/game/maps/00-huge.slv" "$((BOUND + 1))" <<'PY'
import struct, sys
path, count = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as f:
    f.write(struct.pack("<5i", -1, 0, 0, 0, count))
    for i in range(count):
        f.write(struct.pack("<16i", 0, 1500, 0, 1000 * i, 3000, 500, 1000, 1, 1, 1, 8, 0, 0, 0, 0, 0))
PY
for copy in ca-00-huge.slv ra-00-huge.slv "$CAMPAIGN/s-00-huge.slv"; do
    cp "$WORK/game/maps/00-huge.slv" "$WORK/game/maps/$copy"
done
launch_game

# Return on a screen whose first row is the huge level: it must come back
# to (or stay on) a screen like $1, and the key $2 must still change it.
refused_and_answering() {
    local before=$1 shot
    key Return
    shot=$(settle) || fail "the screen did not come to rest after Return on the huge level ($3)"
    different "$before" "$shot" && fail "Return on the huge level left the list ($3)"
    keep "$shot" "huge_level_refused_$3" >&2
    key "$2"
    changed_from "$shot" >/dev/null || fail "the list no longer answers after the huge level ($3)"
    settle
}

menu=$(first_picture) || fail "the title menu is blank"
maps=$(press Return) || fail "Return on the first entry changed nothing"
keep "$maps" huge_level_map_list
shot=$(refused_and_answering "$maps" Down map_list) || exit 1
key Escape
menu=$(like "$menu") || fail "Escape in the map list did not return to the menu"

press Right >/dev/null || fail "Right did not turn the carousel"
press Right >/dev/null || fail "Right did not turn the carousel"
modes=$(press Return) || fail "Return on the two-player entry changed nothing"
keep "$modes" huge_level_castle_tab
races=$(refused_and_answering "$modes" Right castle) || exit 1
shot=$(refused_and_answering "$races" Left race) || exit 1
key Escape
settle >/dev/null || exit 1
press Left >/dev/null || fail "Left did not turn the carousel"
menu=$(press Left) || fail "Left did not turn the carousel"

levels=$(to_level_list "$menu" "_huge") || exit 1
keep "$levels" huge_level_level_list
shot=$(refused_and_answering "$levels" s level_list) || exit 1
keep "$shot" huge_level_level_list_skipped
key Escape
settle >/dev/null || exit 1
key Escape
settle >/dev/null || exit 1
quit_from_menu
grep -q "Level not found" "$WORK/game/log.txt" && fail "a refused level was reported as missing"
echo "PASS"
