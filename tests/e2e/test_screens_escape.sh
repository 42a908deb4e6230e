#!/bin/bash
# The title menu's Campaigns, Two Players and Editor entries each open a
# screen that Escape leaves for the title menu, at the same entry; then the
# game quits with status 0. And a texture style that can't be loaded is not
# what the options screen writes back: with Style naming a style folder
# without images, start-up falls back to the first style, and leaving the
# options with Escape stores that one.
#
#   bash test_screens_escape.sh <vantrel binary> <data dir> <artefacts dir>
set -u

source "$(dirname "$0")/lib.sh"

# Turns the carousel right $2 times, opens the entry with Return and leaves
# its screen with Escape: the menu must come back showing the same entry.
visit() {
    local name=$1 turns=$2 entry shot i
    entry=$(settle) || fail "the title menu did not come to rest"
    for ((i = 0; i < turns; i++)); do
        entry=$(press Right) || fail "Right did not turn the carousel"
    done
    keep "$entry" "menu_$name"
    shot=$(press Return) || fail "Return on the $name entry changed nothing"
    keep "$shot" "$name"
    key Escape
    like "$entry" >/dev/null || fail "Escape in the $name screen did not return to the title menu at its entry"
    echo "$name: Escape returned to the title menu"
}

start_game
first_picture >/dev/null || fail "the title menu is blank or does not come to rest"
visit campaigns 1
visit two_players 1
visit editor 2
quit_from_menu
echo "the game ended with status 0"

# --- a broken Style: the second style folder in listing order holds no image
new_game_dir 1
styles() { python3 -c 'import os, sys; print("\n".join(n for n in os.listdir(sys.argv[1]) if "." not in n))' "$WORK/game/gfx"; }
first=$(styles | sed -n 1p)
[ -n "$first" ] || fail "no style folder in the data"
cp -r "$WORK/game/gfx/$first" "$WORK/game/gfx/copystyle"
second=$(styles | sed -n 2p)
rm -f "$WORK/game/gfx/$second"/*
launch_game
first_picture >/dev/null || fail "the title menu is blank with a broken style 1"
for i in 1 2 3; do press Right >/dev/null || fail "Right did not turn the carousel"; done
shot=$(press Return) || fail "Return on the options entry changed nothing"
keep "$shot" options_broken_style
shot=$(press Escape) || fail "Escape left the options screen unchanged"
quit_from_menu
grep -q $'^Style\t\t= 0$' "$WORK/game/settings.ini" ||
    fail "settings.ini holds $(grep '^Style' "$WORK/game/settings.ini"), not the loaded Style 0 ($first)"
echo "settings.ini holds the loaded Style 0 ($first), not the broken $second"
echo "PASS"
