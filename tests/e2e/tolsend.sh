#!/usr/bin/env bash
# The command-line client against the built monitor: its options, each of
# its exit codes where it arises, a monitor started on demand, and a monitor
# of the time before bound requests.
set -euo pipefail
bin="${TOLVANE_BINARY_DIR:?}"
source "${TOLVANE_SOURCE_DIR:?}/tests/support/e2e.sh"
# An asker's page is known to be up when a screen reader would find it.
tol_desktop_session "$0" "$@"
work="$(mktemp -d)"
pids=()
cleanup() {
  tol_kill_all "${pids[@]}"
  tol_a11y_stop
  wait 2>/dev/null || true
  "$bin/tolsend" '!quit' >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run" "$work/program" "$work/home" "$work/old"
chmod 700 "$work/run" "$work/old"
export TOLVANE_RUNTIME_DIR="$work/run" TOLVANE_PROGRAM_DIR="$work/program"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
unset QT_QPA_PLATFORM
tol_a11y_start
tolsend="$bin/tolsend"

fail() { echo "FAIL: $*"; exit 1; }

# The monitors of this test's runtime directory: other tests may run monitors
# of the same build beside it.
our_monitors() {
  local n=0 pid
  for pid in $(pgrep -f "^$bin/tolvane"); do
    grep -qzxF "TOLVANE_RUNTIME_DIR=$work/run" "/proc/$pid/environ" 2>/dev/null &&
      n=$((n + 1))
  done
  echo "$n"
}
ok() { echo "ok: $*"; }
page_up() { # TITLE: waits until the page's tab shows
  tol_wait_for 20 tol_showing "page tab" "$1" || fail "no page \"$1\" came"
}

# run WANT_RC STDERR_PART STDOUT TOLSEND_ARGS...: one case of the table.
run() {
  local want="$1" errpart="$2" outwant="$3"; shift 3
  local rc=0
  "$tolsend" "$@" >"$work/out" 2>"$work/err" || rc=$?
  [[ $rc -eq $want ]] || fail "tolsend $*: exit $rc, want $want ($(cat "$work/err"))"
  [[ -z "$errpart" || "$(cat "$work/err")" == *"$errpart"* ]] ||
    fail "tolsend $*: stderr '$(cat "$work/err")' lacks '$errpart'"
  [[ "$outwant" == "-" || "$(cat "$work/out")" == "$outwant" ]] ||
    fail "tolsend $*: stdout '$(cat "$work/out")', want '$outwant'"
  local shown="$*"
  ok "tolsend ${shown:0:80} -> $rc"
}

# ---------------------------------------------------------------- no monitor yet
run 0 "" "tolsend v0.67" --version
run 0 "" - --help
grep -qE "^  8 +the monitor does not understand the bound form" "$work/out" || fail "--help lacks the exit codes"
run 2 "unknown option '--frobnicate'" "" --frobnicate x
run 2 "not a number of seconds" "" -t soon x
run 2 "no TEXT" ""
run 1 "no display monitor is running" "" "nobody there"

# --start: a monitor beside tolsend is started and serves before tolsend goes on.
start=$(date +%s%N)
run 0 "" "" --start --timeout 20 "started on demand"
[[ $(our_monitors) -ge 1 ]] || fail "no monitor started"
ok "monitor started in $(( ($(date +%s%N) - start) / 1000000 )) ms"
run 0 "" "" --start "a second --start starts no second monitor"
[[ $(our_monitors) -eq 1 ]] || fail "a second monitor was started"

# ---------------------------------------------------------------- the codes with a monitor
run 4 "longer than 60000" "" "$(head -c 60001 /dev/zero | tr '\0' x)"
run 4 "bound request" "" -w "!okcancel T" "$(head -c 59995 /dev/zero | tr '\0' x)"

# Standard input: the whole message; a bound Message page closed by "!msgquit".
printf '!okcancel Input\nFrom standard input?\n' | "$tolsend" -w -t 10 - >"$work/stdin.out" 2>&1 &
asker=$!
page_up Input
run 0 "" "" '!msgquit'
wait $asker || fail "standard input asker: exit $?"
[[ "$(cat "$work/stdin.out")" == "OK" ]] || fail "standard input asker got '$(cat "$work/stdin.out")'"
ok "message from standard input answered"

# Time limit: the question goes with the script that stopped waiting, so a
# second question of its kind is not refused as "already open".
t0=$(date +%s%N)
run 3 "no answer from the display monitor in time" "" -w -t 0.5 '!query T' d p T
ms=$(( ($(date +%s%N) - t0) / 1000000 ))
(( ms < 1500 )) || fail "-t 0.5 took $ms ms"
run 3 "" "" -w --timeout=0.3 '!query T' d p T

# Refused: a page of its kind is open.
"$tolsend" -w -t 20 '!okcancel First' 'first question' >"$work/first.out" 2>&1 &
asker=$!
page_up First
run 5 "a message page is already open" "" -w -t 5 '!okcancel Second' 'second question'
run 0 "" "" '!msgquit'
wait $asker || fail "first asker: exit $?"
[[ "$(cat "$work/first.out")" == "OK" ]] || fail "first asker got '$(cat "$work/first.out")'"
ok "the first asker got its answer"

# The old way still works: the request, then the wait through "!dialogwait".
run 0 "" "" '!okcancel Old' 'asked the old way'
run 0 "" "" '!msgquit'
run 0 "" "OK" -w -t 5 '!dialogwait'
run 0 "" "OK" -w --legacy -t 5 '!msgquit'

# --log: a line for the run's log.
run 0 "" "" --log the installer has started
run 2 "--log needs a TEXT" "" --log

# Gone: the monitor quits while a script waits for its page.
"$tolsend" -w '!okcancel Last' 'quit meanwhile' >/dev/null 2>"$work/gone.err" &
asker=$!
page_up Last
run 0 "" "" '!quit'
rc=0; wait $asker || rc=$?
[[ $rc -eq 7 ]] || fail "asker of a monitor that quit: exit $rc ($(cat "$work/gone.err"))"
ok "asker of a monitor that quit -> 7 ($(cat "$work/gone.err"))"
for _ in $(seq 100); do [[ $(our_monitors) -gt 0 ]] || break; sleep 0.05; done
run 1 "" "" "after the quit"

# ---------------------------------------------------------------- a monitor of old
# One that takes every message for a log line and never answers a bound request.
python3 - "$work/old/pipe" <<'PY' &
import os, socket, sys
os.makedirs(sys.argv[1], mode=0o700, exist_ok=True)
s = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
s.bind(sys.argv[1] + "/tolvane")
s.listen(16)
while True:
    c, _ = s.accept()
    c.recv(65536)
    c.close()
PY
pids+=($!)
tol_wait_endpoint "$work/old" "${pids[-1]}" || fail "the old monitor has no endpoint"
export TOLVANE_RUNTIME_DIR="$work/old"
run 8 "with --legacy" "" -w -t 5 '!okcancel T' 'asked of an old monitor'
run 3 "" "" -w --legacy -t 0.3 '!okcancel T' 'asked the old way'
run 0 "" "" "a log line is what it always was"
echo "all ok"
