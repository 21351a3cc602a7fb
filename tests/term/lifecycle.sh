#!/usr/bin/env bash
# The terminal front end starts where there is no display and gives the
# terminal back on every way out: !quit, F10, SIGTERM, Ctrl+C, a crash
# signal. Without a display and without a terminal the monitor says why in
# one line and ends with 1.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/tmux.sh"

# name | how the run ends | the exit code
cases=(
  "!quit|tolsend !quit|0"
  "F10|key F10|0"
  "SIGTERM|signal TERM|0"
  "Ctrl+C|key C-c|0"
  "SIGHUP|signal HUP|0"
  "crash signal|signal SEGV|139"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name how code <<<"$row"
  start_monitor 80 24
  check_screen "$name: the notebook is up" " Sequence |"
  check "$name: mouse reporting on while it runs" "1" "$(tmx display -p '#{mouse_standard_flag}')"
  case "$how" in
    tolsend*) "$tolsend" "${how#tolsend }" ;;
    key*) keys "${how#key }" ;;
    signal*) kill -s "${how#signal }" "$(monitor_pid)" ;;
  esac
  check "$name: exit code" "$code" "$(wait_exit 15)"
  check_restored "$name"
  tmx kill-server 2>/dev/null || true
done

# Chosen by hand, the terminal front end runs even with a display named.
TEST_DISPLAY=:97 start_monitor 80 24 --frontend terminal
check_screen "--frontend terminal" "F10 quit"
"$tolsend" '!quit'
check "--frontend terminal: ends" "0" "$(wait_exit 15)"
tmx kill-server 2>/dev/null || true

# Neither a display nor a terminal: one line on standard error, exit 1.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/tolvane" </dev/null >"$tmp/out" 2>"$tmp/err" || rc=$?
check "no display, no terminal: exit code" "1" "$rc"
check "no display, no terminal: one line" "1" "$(wc -l <"$tmp/err")"
check "no display, no terminal: says why" "yes" "$(grep -q 'no terminal either' "$tmp/err" && echo yes || echo no)"

rc=0
"$bin/tolvane" --frontend curses </dev/null >"$tmp/out" 2>"$tmp/err" || rc=$?
check "unknown front end: usage error" "2" "$rc"
finish
