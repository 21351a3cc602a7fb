#!/usr/bin/env bash
# The built monitor driven by the command-line client only: messages and
# their answers, the self-closing message, a second instance, "!quit".
set -euo pipefail
bin="${TOLVANE_BINARY_DIR:?}"
source "${TOLVANE_SOURCE_DIR:?}/tests/support/e2e.sh"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/program" "$work/home"
chmod 700 "$work/run"
export TOLVANE_RUNTIME_DIR="$work/run" TOLVANE_PROGRAM_DIR="$work/program"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export QT_QPA_PLATFORM=offscreen

fail() { echo "FAIL: $*"; exit 1; }
expect() { # expect WHAT GOT WANT
  [[ "$2" == "$3" ]] || fail "$1: got '$2', want '$3'"
  echo "ok: $1"
}

"$bin/tolvane" & pid=$!
tol_wait_endpoint "$work/run" "$pid" || fail "no endpoint"

"$bin/tolsend" "!message Notice" "Closed by the script."
expect "message closed by !msgquit" "$("$bin/tolsend" -w -t 60 '!msgquit')" "OK"

"$bin/tolsend" "!okcancel Question" "Go on?"
"$bin/tolsend" "!msgquit"
expect "okcancel answered" "$("$bin/tolsend" -w -t 60 '!dialogwait')" "OK"

start=$(date +%s)
# A "!msgquit" that comes before its page answers at once and leaves the
# page open; asked the old way, the timed message takes that page over.
expect "timed message closes itself" "$("$bin/tolsend" -w --legacy -t 90 '!timedmsg Wait' 'Ten seconds.')" "OK"
took=$(( $(date +%s) - start ))
# Never before its time; after it, as soon as a busy machine lets the
# timer's ticks through, which is well within three times its length.
(( took >= 9 && took <= 30 )) || fail "timed message took ${took}s"
echo "ok: timed message took ${took}s"

set +e
"$bin/tolvane"; rc=$?
set -e
expect "second instance exit code" "$rc" "1"
"$bin/tolsend" "still serving" || fail "first instance stopped serving"

"$bin/tolsend" "!quit"
set +e
wait "$pid"; rc=$?
set -e
pid=""
expect "exit code after !quit" "$rc" "0"
[[ ! -e "$work/run/pipe/tolvane" ]] || fail "endpoint left behind after a clean exit"
echo "ok: endpoint removed"

set +e
out="$("$bin/tolsend" "nobody there" 2>&1)"; rc=$?
set -e
[[ $rc -ne 0 && "$out" == *"no display monitor is running"* ]] || fail "client without monitor: rc=$rc '$out'"
echo "ok: client reports a missing monitor"
