#!/usr/bin/env bash
# The monitor as the only client of an X server that ends with its last
# client (Xvfb -terminate, as a server started for the monitor alone): the
# display check before the toolkit starts must not be that last client, or
# the toolkit finds no server and the monitor aborts.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
source "$src/tests/support/xdisplay.sh"
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }

work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; tol_stop_display; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [[ -s "$work/monitor.log" ]] && cat "$work/monitor.log"; exit 1; }
tol_private_dirs "$work"
unset QT_QPA_PLATFORM
tol_start_display -terminate || fail "no X server"

"$bin/tolvane" >"$work/monitor.log" 2>&1 & pid=$!
# Nothing else may talk to the server before the monitor has started: the
# endpoint serves once start-up is through.
tol_wait_endpoint "$work/run" "$pid" || fail "the monitor ended at start-up or had no endpoint within a minute"
"$bin/tolsend" "started" || fail "the monitor does not serve"
# The endpoint serves before the main loop has shown the window.
shown=""
for _ in $(seq 600); do
  xdotool search --onlyvisible --pid "$pid" --name 'Tolvane' >/dev/null 2>&1 && { shown=1; break; }
  sleep 0.1
done
[[ -n "$shown" ]] || fail "no monitor window within a minute"
echo "ok: the monitor's window is up on a server that ends with its last client"

tol_quit_and_wait "$pid"
pid=""
[[ $tol_rc -eq 0 ]] || fail "exit code $tol_rc after !quit"
echo "ok: it ends with exit code 0"
