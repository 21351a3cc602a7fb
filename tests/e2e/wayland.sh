#!/usr/bin/env bash
# The monitor on Wayland without X: under a headless compositor it starts,
# shows a page that a script asked for, has it answered and ends cleanly.
# The headless compositor has no keyboard: "!msgquit" answers the page, and
# only a page that is there answers the asker's own connection.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
command -v weston >/dev/null || { echo "SKIP: no weston"; exit 77; }
plugins="$(dpkg -L qt6-wayland 2>/dev/null | grep -c 'platforms/libqwayland' || true)"
[[ "$plugins" -gt 0 ]] || { echo "SKIP: no Wayland plugin of the toolkit (qt6-wayland)"; exit 77; }

work="$(mktemp -d)"
pid="" wpid="" apid=""
trap '[[ -n "$apid" ]] && kill "$apid" 2>/dev/null; [[ -n "$pid" ]] && kill "$pid" 2>/dev/null;
      [[ -n "$wpid" ]] && kill "$wpid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for f in weston.log monitor.log; do [[ -s "$work/$f" ]] && { echo "--- $f"; cat "$work/$f"; }; done
  exit 1
}
tol_private_dirs "$work"
mkdir -m 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg"
unset DISPLAY QT_QPA_PLATFORM
socket="tolvane-test"

weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  >"$work/weston.log" 2>&1 &
wpid=$!
for _ in $(seq 300); do
  [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && break
  kill -0 "$wpid" 2>/dev/null || fail "the compositor ended at start-up"
  sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/$socket" ]] || fail "no compositor socket within 30 s"

# The toolkit's Wayland plugin and nothing else: without it the monitor
# cannot start at all.
WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$bin/tolvane" >"$work/monitor.log" 2>&1 &
pid=$!
tol_wait_endpoint "$work/run" "$pid" || fail "the monitor ended at start-up or had no endpoint"
echo "ok: the monitor runs on the compositor"

"$bin/tolsend" -w -t 60 '!okcancel Wayland' 'Shown on Wayland?' >"$work/answer" 2>&1 &
apid=$!
answered=""
for _ in $(seq 100); do
  "$bin/tolsend" '!msgquit' >/dev/null 2>&1 || true
  if ! kill -0 "$apid" 2>/dev/null; then
    answered=1
    break
  fi
  sleep 0.2
done
[[ -n "$answered" ]] || fail "the page was not answered within 20 s"
rc=0
wait "$apid" || rc=$?
apid=""
[[ $rc -eq 0 && "$(cat "$work/answer")" == "OK" ]] ||
  fail "the asker got [$(cat "$work/answer")], exit code $rc"
echo "ok: the page was shown and its answer reached the asker"

tol_quit_and_wait "$pid"
pid=""
[[ $tol_rc -eq 0 ]] || fail "exit code $tol_rc after !quit"
echo "ok: it ends with exit code 0"
