# The X server that the end-to-end scripts, the Windows smoke test and
# wine's first start run under when they have no display. Sourced.
#
# Every server is started with -noreset: an Xvfb without it resets itself
# whenever its last client leaves and refuses connections meanwhile, so a
# short client (xdotool, xdpyinfo) that leaves before the game connects
# would leave the game without a display. The server's own output goes to a
# log, shown when the command under it fails.

X_SERVER_ARGS="-screen 0 1280x1024x24 -noreset"

# under_x_server COMMAND...: runs COMMAND under a new Xvfb on a free display
# (xvfb-run) and returns its status; after a failure the server's log
# follows on standard error.
under_x_server() {
  local log status
  log=$(mktemp /tmp/vantrel-xvfb-XXXXXX) || return 1
  xvfb-run -a -e "$log" -s "$X_SERVER_ARGS" "$@"
  status=$?
  if [ $status -ne 0 ]; then
    {
      echo "--- the X server's log (exit status $status)"
      if [ -s "$log" ]; then tail -n 40 "$log"; else echo "(empty)"; fi
    } >&2
  fi
  rm -f "$log"
  return $status
}

# wait_for_display [LIMIT]: waits until the X server of $DISPLAY answers
# (xdpyinfo), at most LIMIT seconds (120 by default); fails when it does not
# or xdpyinfo is missing.
wait_for_display() {
  local limit=${1:-120} start=$SECONDS
  command -v xdpyinfo >/dev/null || { echo "xdpyinfo (x11-utils) is not installed" >&2; return 1; }
  until xdpyinfo >/dev/null 2>&1; do
    [ $((SECONDS - start)) -lt "$limit" ] || return 1
    sleep 0.2
  done
}
