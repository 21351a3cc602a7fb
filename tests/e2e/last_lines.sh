#!/usr/bin/env bash
# A run's last lines: a sequence script that logs its last lines (from REXX
# and from a shell command with tolsend) and returns at once. Every line it
# sent is in the run log, in the order it was sent, before the monitor's own
# outcome line, and before the monitor ends: headless, in the window and in
# the terminal, with --exit-when-done and without.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: needs an X display"; exit 1; }
command -v tmux >/dev/null || { echo "SKIP: no tmux"; exit 77; }

work="$(mktemp -d)"
pid=""
tmux_sock="$work/tmux.sock"
trap 'tol_kill_all $pid; tmux -S "$tmux_sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tol_private_dirs "$work"
unset QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }
export TOLSEND="$bin/tolsend"

nlines=40
prog="$TOLVANE_PROGRAM_DIR"
cat >"$prog/tolbatch.cmd" <<EOF
/* tolbatch.cmd: a run that returns right after its last lines */
do i = 1 to $nlines
  call TolLog 'rexx line' i
end
'"\$TOLSEND" --log "shell line"'
call TolLog 'last line'
return 'finished'
EOF
printf 'LOG unused\n' >"$prog/Short.seq"
chmod -R go-w "$prog"

# What the run log must hold, line for line.
{
  echo 'Starting the sequence "Short".'
  for ((i = 1; i <= nlines; i++)); do echo "rexx line $i"; done
  echo 'shell line'
  echo 'last line'
  echo 'The sequence "Short" ended: finished.'
} >"$work/want"

outcome_logged() { grep -q 'ended: finished' "$1" 2>/dev/null; }

# run FRONTEND EXIT: one run; its run log in $work/FRONTEND-EXIT.log.
run() {
  local frontend="$1" exitopt="$2" log="$work/$1-$2.log" args=()
  args=(/n --log-file "$log" --sequence Short)
  [[ "$exitopt" == exit ]] && args+=(--exit-when-done)
  # --log-file adds each run to the file; this run's lines alone count.
  rm -f "$work/rc" "$log"
  case "$frontend" in
    headless)
      (cd "$work" && env -u DISPLAY "$bin/tolvane" --headless "${args[@]}" >"$work/out" 2>/dev/null
       echo $? >"$work/rc") &
      pid=$! ;;
    window)
      (cd "$work" && "$bin/tolvane" --frontend qt "${args[@]}" >/dev/null 2>&1; echo $? >"$work/rc") &
      pid=$! ;;
    terminal)
      printf '%q ' "$bin/tolvane" --frontend terminal "${args[@]}" >"$work/cmd"
      tmux -S "$tmux_sock" -f /dev/null new-session -d -x 100 -y 30 \
        "cd $(printf %q "$work") && env -u DISPLAY $(cat "$work/cmd") 2>/dev/null; echo \$? >$(printf %q "$work/rc")"
      pid="" ;;
  esac
  if [[ "$exitopt" == stay ]]; then
    for _ in $(seq 600); do outcome_logged "$log" && break; sleep 0.1; done
    outcome_logged "$log" || fail "$frontend: no outcome line within a minute"
    # Lines that came late would land now, behind the outcome line.
    "$bin/tolsend" '!quit'
  fi
  for _ in $(seq 600); do [[ -s "$work/rc" ]] && break; sleep 0.1; done
  [[ -s "$work/rc" ]] || fail "$frontend $exitopt: the monitor did not end within a minute"
  [[ "$(cat "$work/rc")" == 0 ]] || fail "$frontend $exitopt: exit status $(cat "$work/rc")"
  pid=""
  tmux -S "$tmux_sock" kill-server 2>/dev/null || true
  tr -d '\r' <"$log" >"$work/got"
  diff "$work/want" "$work/got" >"$work/diff" ||
    fail "$frontend $exitopt: the run log is not every line in order:
$(cat "$work/diff")"
  if [[ "$frontend" == headless ]]; then
    diff "$work/want" "$work/out" >"$work/diff" ||
      fail "headless $exitopt: standard output is not every line in order:
$(cat "$work/diff")"
  fi
  echo "ok: $frontend, $exitopt: all $(wc -l <"$work/want") lines in the order sent, the outcome last"
}

for frontend in headless window terminal; do
  run "$frontend" exit
  run "$frontend" stay
done
# Losing lines depended on timing; a few more runs where it was most likely.
for _ in 1 2 3; do run headless exit; done
