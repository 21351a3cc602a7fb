#!/usr/bin/env bash
# The built monitor under faults of its surroundings: a runtime directory
# that is not private, a stale endpoint left by a killed monitor, a second
# instance started while the first is still starting up.
set -euo pipefail
bin="${TOLVANE_BINARY_DIR:?}"
source "${TOLVANE_SOURCE_DIR:?}/tests/support/e2e.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
  tol_kill_all "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export TOLVANE_PROGRAM_DIR="$work/program"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$TOLVANE_PROGRAM_DIR"

fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

wait_endpoint() { tol_wait_endpoint "$@"; }

# A round trip through a page proves that a monitor serves, not just that a
# socket file exists.
served() {
  "$bin/tolsend" "!message Check" "Served?" &&
    [[ "$("$bin/tolsend" -w -t 10 '!msgquit')" == "OK" ]]
}

# ---------------------------------------------------------------- refused runtime directory
refused() { # WHAT DIR: the monitor must exit 1 naming DIR, and create nothing in it
  local what="$1" dir="$2" out rc
  set +e
  out="$(TOLVANE_RUNTIME_DIR="$dir" timeout 20 "$bin/tolvane" /n 2>&1)"; rc=$?
  set -e
  [[ $rc -eq 1 ]] || fail "$what: exit code $rc, want 1"
  [[ "$out" == *"runtime directory refused"*"$dir"* ]] || fail "$what: message '$out'"
  [[ ! -e "$dir/pipe" && ! -e "$dir/sem32" ]] || fail "$what: monitor wrote into $dir"
  ok "$what refused: $out"
}

mkdir -m 755 "$work/open"
refused "runtime directory open to others (0755)" "$work/open"
mkdir -m 770 "$work/group"
refused "runtime directory open to the group (0770)" "$work/group"
if [[ $(id -u) -eq 0 ]]; then
  mkdir -m 700 "$work/foreign"
  chown 65534:65534 "$work/foreign"
  refused "runtime directory owned by uid 65534" "$work/foreign"
else
  echo "skip: owner check needs root to chown"
fi
ln -s "$work/home" "$work/link"
refused "runtime directory that is a symbolic link" "$work/link"

# ---------------------------------------------------------------- stale endpoint
export TOLVANE_RUNTIME_DIR="$work/run"
mkdir -m 700 "$TOLVANE_RUNTIME_DIR"
"$bin/tolvane" /n & pids+=($!)
wait_endpoint "$TOLVANE_RUNTIME_DIR" || fail "first monitor: no endpoint"
served || fail "first monitor does not serve"
kill -9 "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true
[[ -S "$TOLVANE_RUNTIME_DIR/pipe/tolvane" ]] || fail "kill -9 left no endpoint to test with"
set +e
"$bin/tolsend" "to the dead monitor" 2>/dev/null; rc=$?
set -e
[[ $rc -ne 0 ]] || fail "a message to the dead monitor's endpoint was taken"
ok "stale endpoint left by kill -9 refuses clients"
"$bin/tolvane" /n & pids+=($!)
# The old socket file is still there: wait until a client gets through.
for _ in $(seq 200); do "$bin/tolsend" "probe" 2>/dev/null && break; sleep 0.05; done
served || fail "the restarted monitor does not serve on the old endpoint's place"
ok "stale endpoint replaced at the next start"
"$bin/tolsend" "!quit"
wait "${pids[-1]}" || fail "restarted monitor: exit code $?"

# ---------------------------------------------------------------- second instance during start-up
# The instance lock is the first thing the monitor takes; the second one
# starts as soon as the lock is held, while the first still builds its
# window and has no endpoint yet.
rm -rf "$TOLVANE_RUNTIME_DIR" && mkdir -m 700 "$TOLVANE_RUNTIME_DIR"
lock="$TOLVANE_RUNTIME_DIR/sem32/TOLVANESPECIAL"
"$bin/tolvane" /n & first=$!; pids+=($first)
for _ in $(seq 2000); do
  [[ -e "$lock" ]] && ! flock -n "$lock" true 2>/dev/null && break
  sleep 0.005
done
early="no"
[[ -S "$TOLVANE_RUNTIME_DIR/pipe/tolvane" ]] || early="yes"
set +e
out="$(timeout 20 "$bin/tolvane" /n 2>&1)"; rc=$?
set -e
[[ $rc -eq 1 ]] || fail "second instance: exit code $rc, want 1 ($out)"
kill -0 "$first" 2>/dev/null || fail "first instance died"
wait_endpoint "$TOLVANE_RUNTIME_DIR" || fail "first instance: no endpoint after the second one"
served || fail "first instance does not serve after the second one"
ok "second instance during start-up (before the endpoint: $early) exits 1, first untouched"
"$bin/tolsend" "!quit"
wait "$first" || fail "first instance: exit code $?"
ok "first instance ends normally"
