#!/bin/bash
# A record file that exists but can't be read is never replaced: the real
# program under Xvfb, run as an unprivileged user, with "highscore.hsc" at
# mode 200 (write only).
#
#   bash test_unreadable_records.sh <vantrel binary> <data dir> <artefacts dir>
#
# Path: the map list (every record shows its default), a record run on the
# first map with a name, Return; Escape to the map list and the menu; quit.
# The record file and the map's ghost are byte for byte what they were, and
# standard error says once why the file was not read and that it was not
# saved.
set -u

source "$(dirname "$0")/lib.sh"

new_game_dir
RECORDS="$WORK/game/highscore.hsc"
GHOST="$WORK/game/maps/01-first-flight.gho"
python3 - "$WORK/game" <<'PY'
import struct, sys
game = sys.argv[1]
with open(game + "/highscore.hsc", "wb") as f:
    f.write(struct.pack("<i", 1))
    f.write(b"01-first-flight.slv".ljust(64, b"\0") + struct.pack("<qIi", 10, 600000, -1) + b"Old".ljust(32, b"\0"))
with open(game + "/maps/01-first-flight.gho", "wb") as f:
    f.write(struct.pack("<i", 2) + struct.pack("<6i", 1, 2, 3, 4, 5, 6))
PY
cp "$RECORDS" "$WORK/records.before"
cp "$GHOST" "$WORK/ghost.before"
chmod 200 "$RECORDS"

# Root reads any file: the program then runs as nobody, in a folder it may
# write, with a copy of the display's key it may read where there is one
# (xvfb-run makes one; a plain Xvfb started without -auth has none and lets
# every local client in).
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK"
    chown -R nobody:nogroup "$WORK/game"
    key_file=${XAUTHORITY:-${HOME:-/root}/.Xauthority}
    if [ -f "$key_file" ]; then
        cp "$key_file" "$WORK/xauth"
        chown nobody:nogroup "$WORK/xauth"
        chmod 600 "$WORK/xauth"
        export XAUTHORITY="$WORK/xauth"
    else
        unset XAUTHORITY
    fi
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

launch_game "${as_user[@]}"
shot=$(first_picture) || fail "the title menu is blank"
maps=$(press Return) || fail "Return on the first entry changed nothing"
keep "$maps" unreadable_records_map_list
key Return
changed_from "$maps" >/dev/null || fail "Return in the map list did not start the map"
drawn >/dev/null || fail "the time attack is blank"
result=$(drive_to_result) || fail "the run did not come to a result screen"
keep "$result" unreadable_records_result
xdotool type --delay 80 Ace
settle >/dev/null || exit 1
key Return
again=$(drawn) || fail "the time attack is blank after the result screen"
key Escape
changed_from "$again" >/dev/null || fail "Escape did not leave the time attack"
settle >/dev/null || exit 1
key Escape
settle >/dev/null || exit 1
quit_from_menu

cmp -s "$WORK/records.before" "$RECORDS" || fail "highscore.hsc was replaced"
[ "$(stat -c %a "$RECORDS")" = 200 ] || fail "highscore.hsc is mode $(stat -c %a "$RECORDS"), not 200"
cmp -s "$WORK/ghost.before" "$GHOST" || fail "the ghost of the kept record was replaced"
[ -e "$WORK/game/~highscore_hsc.tmp" ] && fail "a temporary file was left"
said=$(grep -c "^Error: highscore.hsc can't be read (Permission denied)" "$WORK/game/log.txt")
[ "$said" -eq 1 ] || fail "the unreadable file was reported $said times, not once"
grep -q "^Error: highscore.hsc was not saved: it could not be read" "$WORK/game/log.txt" ||
    fail "the refused save was not reported"
grep "^Error: highscore.hsc" "$WORK/game/log.txt"
echo "PASS"
