#!/bin/bash
# The game played end to end as a new user would: the real program in a fresh
# copy of the data, driven with real key presses under Xvfb.
#
#   bash test_play_path.sh <vantrel binary> <data dir> <artefacts dir>
#
# Path: start; turn the carousel; open the map list; start a map; drive;
# Escape back to the map list and to the menu; open the options, bind a key,
# Escape; quit with Escape. Checks the exit status, the new key in
# "settings.ini", and keeps screenshots of every screen in the artefacts dir.
set -u

source "$(dirname "$0")/lib.sh"

# The options leg and the end: from the title menu at entry 0, turn to the
# options (entry 3), bind Forward of "Player 1" to k, leave with Escape and
# quit with Escape.
options_and_quit() {
    local menu=$1 shot
    press Right >/dev/null || fail "Right did not turn the carousel"
    press Right >/dev/null || fail "Right did not turn the carousel"
    shot=$(press Right) || fail "Right did not turn the carousel"
    keep "$shot" menu_options_entry
    shot=$(press Return) || fail "Return on the options entry changed nothing"
    blank "$shot" && fail "the options screen is blank"
    keep "$shot" options
    key Return k
    shot=$(settle) || fail "the options screen did not come to rest"
    keep "$shot" options_bound
    shot=$(press Escape) || fail "Escape left the options screen unchanged"
    keep "$shot" menu_back_from_options
    quit_from_menu
    grep -q $'^Forward2\t= 107$' "$WORK/game/settings.ini" || fail "settings.ini lacks Forward2 = 107 (k)"
    grep -q $'^windowed\t= 1$' "$WORK/game/settings.ini" || fail "settings.ini lost windowed = 1"
    [ "$(wc -l <"$WORK/game/settings.ini")" -eq 41 ] || fail "settings.ini is not 41 lines"
    cp "$WORK/game/settings.ini" "$ART/e2e_settings.ini"
    echo "exit status 0; settings.ini holds Forward2 = 107"
}

# --- start, and the title menu
start_game
menu=$(first_picture) || fail "the title menu is blank or does not come to rest"
keep "$menu" menu

# --- turn the carousel to the next entry and back
key Right
turning=$(changed_from "$menu") || fail "Right did not turn the carousel"
keep "$turning" menu_turning
next=$(settle) || fail "the carousel did not come to rest"
different "$menu" "$next" || fail "the carousel did not come to rest on another entry"
keep "$next" menu_entry1
key Left
back=$(like "$menu") || fail "the carousel did not come back to the first entry"

# --- the map list
maps=$(press Return) || fail "Return on the first entry changed nothing"
keep "$maps" map_list
blank "$maps" && fail "the map list is blank"

# --- start the first map and drive
key Return
race=$(changed_from "$maps") || fail "Return in the map list did not start a map"
race=$(drawn) || fail "the time attack is blank"
keep "$race" time_attack
# Forward held until the craft has moved on screen.
xdotool keydown Up
driven=$(changed_from "$race")
moved=$?
xdotool keyup Up
[ $moved -eq 0 ] || fail "driving changed nothing on screen"
keep "$driven" time_attack_driving

# --- Escape to the map list, and to the menu
key Escape
shot=$(like "$maps") || fail "Escape in the time attack did not return to the map list"
keep "$shot" map_list_again
key Escape
menu=$(like "$back") || fail "Escape in the map list did not return to the menu at the first entry"
keep "$menu" menu_again

options_and_quit "$menu"
echo "PASS"
