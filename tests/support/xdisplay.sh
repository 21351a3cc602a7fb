# An X display of its own (Xvfb), sourced by tools/test.sh and the tests
# that need a server with options of their own.
#
#   tol_start_display [XVFB-OPTION...]  starts the server, exports DISPLAY
#                                       and XAUTHORITY; fails when none starts
#   tol_stop_display                    ends it
#
# Each number is tried by starting a server on it: the server's own lock
# decides, so that a run beside other X servers on the machine (another run
# of the suite, another job of a CI runner) never shares one, as two picks
# of xvfb-run -a can.

tol_xdir="" tol_xpid=""

tol_start_display() {
  local n i
  tol_xdir="$(mktemp -d)"
  for n in $(seq 99 299); do
    [[ -e "/tmp/.X$n-lock" ]] && continue
    rm -f "$tol_xdir/auth" "$tol_xdir/ready"
    xauth -q -f "$tol_xdir/auth" add ":$n" . "$(mcookie)" 2>/dev/null
    Xvfb ":$n" "$@" -screen 0 1280x1024x24 -nolisten tcp -auth "$tol_xdir/auth" -displayfd 3 \
      3>"$tol_xdir/ready" 2>"$tol_xdir/server.log" &
    tol_xpid=$!
    # Ready: the server writes its number. Gone: the number was taken.
    for ((i = 0; i < 600; i++)); do
      if [[ -s "$tol_xdir/ready" ]]; then
        export DISPLAY=":$n" XAUTHORITY="$tol_xdir/auth"
        return 0
      fi
      kill -0 "$tol_xpid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$tol_xpid" 2>/dev/null || true
    wait "$tol_xpid" 2>/dev/null || true
    tol_xpid=""
  done
  echo "no X display could be started:" >&2
  cat "$tol_xdir/server.log" >&2
  return 1
}

tol_stop_display() {
  [[ -z "$tol_xpid" ]] || kill "$tol_xpid" 2>/dev/null || true
  tol_xpid=""
  [[ -z "$tol_xdir" ]] || rm -rf "$tol_xdir"
  tol_xdir=""
}
