#!/bin/bash
# Saves cut off by a kill: the real program under Xvfb, killed by strace at
# its first write into the file being saved, must leave the old file whole.
# Where strace can't trace it (qemu's user-mode emulation has no ptrace), the
# library KILL_AT_WRITE_LIBRARY (kill_at_write.cpp), preloaded into it, kills
# it there instead.
#
#   bash test_saves_interrupted.sh <vantrel binary> <data dir> <artefacts dir>
#
# A save writes a temporary file beside the target ("~" + the name with its
# dots as '_' + ".tmp") and renames it over the target only once it is
# flushed, so the first write of a save goes into the temporary file: that is
# the path strace watches (by the open file's path, which it reads from
# /proc). Legs: leaving the options ("settings.ini"); a record run
# ("highscore.hsc", then its ghost); starting a two-player mode
# ("multiplayer.ini"); a skip in a campaign ("single.stat").
# After each kill the old file is byte for byte what it was; a save without
# the kill then replaces it whole and leaves no temporary file.
set -u

source "$(dirname "$0")/lib.sh"
command -v strace >/dev/null || fail "strace is not installed"
if strace -qq -o /dev/null true 2>/dev/null; then
    killer=strace
else
    [ -f "${KILL_AT_WRITE_LIBRARY:-}" ] || fail "strace can't trace here, and KILL_AT_WRITE_LIBRARY names no library"
    killer=preload
    echo "strace can't trace here: the kill comes from $(basename "$KILL_AT_WRITE_LIBRARY"), preloaded"
fi

# The program killed at its first write into $1 (a path in $WORK/game).
launch_killed_at_write() {
    rm -f "$WORK/strace.txt" "$WORK/killed.txt"
    if [ $killer = strace ]; then
        launch_game strace -f -qq -o "$WORK/strace.txt" -e trace=write -e inject=write:signal=SIGKILL -P "$1"
    else
        launch_game env LD_PRELOAD="$KILL_AT_WRITE_LIBRARY" KILL_AT_WRITE="$1" KILL_AT_WRITE_MARK="$WORK/killed.txt"
    fi
}

# Waits for the kill at the watched write; fails when the program ended
# otherwise or not at all.
expect_killed() {
    ended || fail "the program was not killed at the save within $LIMIT s ($1)"
    if [ $killer = strace ]; then
        grep -q '+++ killed by SIGKILL +++' "$WORK/strace.txt"
    else
        [ "$STATUS" -eq 137 ] && [ -s "$WORK/killed.txt" ]
    fi || fail "the program ended with status $STATUS without the kill at the save ($1)"
    echo "killed at the first write of the save: $1"
}

same_file() { cmp -s "$1" "$2" || fail "$3 is not what it was before the killed save"; }

# From the title menu, the options (the fourth entry): Forward of "Player 1"
# bound to k, then Escape, which saves.
bind_and_leave_options() {
    press Right >/dev/null || fail "Right did not turn the carousel"
    press Right >/dev/null || fail "Right did not turn the carousel"
    press Right >/dev/null || fail "Right did not turn the carousel"
    press Return >/dev/null || fail "Return on the options entry changed nothing"
    key Return k
    settle >/dev/null || fail "the options screen did not come to rest"
    key Escape
}

# --- settings.ini, when the options are left
new_game_dir
SETTINGS="$WORK/game/settings.ini"
cp "$SETTINGS" "$WORK/settings.before"
launch_killed_at_write "$WORK/game/~settings_ini.tmp"
first_picture >/dev/null || fail "the title menu is blank"
bind_and_leave_options
expect_killed settings.ini
same_file "$WORK/settings.before" "$SETTINGS" settings.ini
[ -e "$WORK/game/~settings_ini.tmp" ] || fail "the killed save left no temporary file: it wrote elsewhere"

launch_game
first_picture >/dev/null || fail "the title menu is blank after the killed save"
bind_and_leave_options
settle >/dev/null || exit 1
quit_from_menu
grep -q $'^Forward2\t= 107$' "$SETTINGS" || fail "settings.ini lacks Forward2 = 107 (k) after a whole save"
[ "$(wc -l <"$SETTINGS")" -eq 41 ] || fail "settings.ini is not 41 lines after a whole save"
[ -e "$WORK/game/~settings_ini.tmp" ] && fail "the whole save left its temporary file"
echo "settings.ini: the old file after the kill, the new one whole after a save"

# --- highscore.hsc and the ghost, after a record run on the first map
new_game_dir
MAP=01-first-flight
RECORDS="$WORK/game/highscore.hsc"
GHOST="$WORK/game/maps/$MAP.gho"
# Every time-attack map with a slow old record, and an old ghost of the map.
python3 - "$WORK/game" <<'PY'
import os, struct, sys
game = sys.argv[1]
names = sorted((n for n in os.listdir(game + "/maps") if ".slv" in n and not n.startswith(("ca-", "s-"))),
               key=lambda n: [b - 256 if b > 127 else b for b in n.encode()])
with open(game + "/highscore.hsc", "wb") as f:
    f.write(struct.pack("<i", len(names)))
    for n in names:
        f.write(n.encode().ljust(64, b"\0") + struct.pack("<qIi", 10, 600000, -1) + b"Old".ljust(32, b"\0"))
with open(game + "/maps/01-first-flight.gho", "wb") as f:
    f.write(struct.pack("<i", 2) + struct.pack("<6i", 1, 2, 3, 4, 5, 6))
PY
cp "$RECORDS" "$WORK/records.before"
cp "$GHOST" "$WORK/ghost.before"

# One record run: the map list, the first map, driven to its goal, a name,
# Return (which stores the record and the ghost).
record_run() {
    local shot
    shot=$(first_picture) || fail "the title menu is blank"
    shot=$(press Return) || fail "Return on the first entry changed nothing"
    key Return
    changed_from "$shot" >/dev/null || fail "Return in the map list did not start the map"
    drawn >/dev/null || fail "the time attack is blank"
    shot=$(drive_to_result) || fail "the run did not come to a result screen"
    keep "$shot" "record_result$1"
    xdotool type --delay 80 Ace
    settle >/dev/null || exit 1
    key Return
}

launch_killed_at_write "$WORK/game/~highscore_hsc.tmp"
record_run ""
expect_killed highscore.hsc
same_file "$WORK/records.before" "$RECORDS" highscore.hsc
same_file "$WORK/ghost.before" "$GHOST" "the ghost file"

# The record stored whole; killed at the ghost's first write.
launch_killed_at_write "$WORK/game/maps/~${MAP}_gho.tmp"
record_run _again
expect_killed "the ghost file"
same_file "$WORK/ghost.before" "$GHOST" "the ghost file"
size=$(stat -c %s "$RECORDS")
[ "$size" -eq "$(stat -c %s "$WORK/records.before")" ] || fail "highscore.hsc is $size bytes after the record"
holder=$(dd if="$RECORDS" bs=1 skip=$((4 + 80)) count=32 2>/dev/null | tr -d '\0')
[ "$holder" = Ace ] || fail "the first map's record holder is \"$holder\", not Ace"
cp "$RECORDS" "$ART/e2e_highscore_after_kill.hsc"
echo "highscore.hsc: the old file after the kill, the new record whole with the old ghost after the next"

# --- multiplayer.ini, when a two-player mode is started
new_game_dir
MULTI="$WORK/game/multiplayer.ini"
printf '[CASTLE-ATTACK]\nlives = 3\npowerups = 0\ngravity = 6\n\n[RACE]\nlives = 7\ngravity = 9\n\n' >"$MULTI"
cp "$MULTI" "$WORK/multi.before"
launch_killed_at_write "$WORK/game/~multiplayer_ini.tmp"
first_picture >/dev/null || fail "the title menu is blank"
press Right >/dev/null || fail "Right did not turn the carousel"
press Right >/dev/null || fail "Right did not turn the carousel"
shot=$(press Return) || fail "Return on the two-player entry changed nothing"
keep "$shot" mode_selection_before_start
key Return
expect_killed multiplayer.ini
same_file "$WORK/multi.before" "$MULTI" multiplayer.ini
echo "multiplayer.ini: the old file after the kill"

# --- single.stat, after a skip
new_game_dir
CAMPAIGN=firstcamp
STAT="$WORK/game/maps/$CAMPAIGN/single.stat"
# Progress 1: the first level finished in 12.345 s with five lives left.
python3 - "$WORK/game/maps/$CAMPAIGN" <<'PY'
import os, struct, sys
folder = sys.argv[1]
levels = sorted(n for n in os.listdir(folder) if n.startswith("s-") and ".slv" in n)
with open(folder + "/single.stat", "wb") as f:
    f.write(struct.pack("<ii", len(levels), 1))
    for i, n in enumerate(levels):
        time, lives = (12345, 5) if i == 0 else (99999999, 0)
        f.write(n.encode().ljust(64, b"\0") + struct.pack("<BIi", 0, time, lives))
PY
cp "$STAT" "$WORK/stat.before"
launch_killed_at_write "$WORK/game/maps/$CAMPAIGN/~single_stat.tmp"
menu=$(first_picture) || fail "the title menu is blank"
levels=$(to_level_list "$menu" "") || exit 1
keep "$levels" level_list_before_skip
key Down
settle >/dev/null || exit 1
key s
expect_killed single.stat
same_file "$WORK/stat.before" "$STAT" single.stat
echo "single.stat: the old file after the kill"
echo "PASS"
