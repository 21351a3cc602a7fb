#!/usr/bin/env bash
# Where the keyboard goes, on a real X server: another program keeps the
# focus while the monitor reports progress and asks a question (the window
# is marked urgent instead); typed text reaches the Query answer however
# many progress commands arrive in between; a window as wide as the title
# of a page never grows past the screen; a second start brings the
# running monitor's window to the front.
set -euo pipefail

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

bin="${TOLVANE_BINARY_DIR:?}"
source "${TOLVANE_SOURCE_DIR:?}/tests/support/e2e.sh"
tolsend="$bin/tolsend"
tmp="$(mktemp -d)"
monitor_pid="" other_pid="" ask_pid=""
cleanup() {
  [[ -z "$ask_pid" ]] || kill "$ask_pid" 2>/dev/null || true
  [[ -z "$other_pid" ]] || kill "$other_pid" 2>/dev/null || true
  tol_quit_monitor "$monitor_pid"
  rm -rf "$tmp"
}
trap cleanup EXIT

tol_private_dirs "$tmp"
# Its run log tells when the progress commands have been handled.
export TOLVANE_LOG_FILE="$tmp/run.log"
unset QT_QPA_PLATFORM

wait_for() {  # wait_for SECONDS COMMAND...
  local n=$(( $1 * 10 )); shift
  for (( i = 0; i < n; i++ )); do "$@" && return 0; sleep 0.1; done
  return 1
}
find_window() {  # find_window PID TITLE
  local w=""
  for _ in $(seq 150); do
    w="$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | tail -1 || true)"
    [[ -n "$w" ]] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}
focused() { printf '%d' "$(xdotool getwindowfocus 2>/dev/null || echo 0)"; }
picture() { import -window "$win" rgb:- 2>/dev/null | md5sum; }
picture_changed() { [[ "$(picture)" != "$1" ]]; }
has_focus() { [[ "$(focused)" == "$(printf '%d' "$1")" ]]; }
# The window's size and place, read until two readings agree.
settled_geometry() {
  local now last=""
  now="$(xdotool getwindowgeometry --shell "$win")"
  for _ in $(seq 50); do
    sleep 0.1
    last="$now"
    now="$(xdotool getwindowgeometry --shell "$win")"
    [[ "$now" == "$last" ]] && break
  done
  echo "$now"
}
urgent() { xprop -id "$win" WM_HINTS 2>/dev/null | grep -qi 'urgency hint'; }
ask() {  # ask FIELD...: a page in the background, its answer into $tmp/answer
  rm -f "$tmp/answer" "$tmp/answer.rc"
  ("$tolsend" -w -t 60 "$@" >"$tmp/answer"; echo $? >"$tmp/answer.rc") &
  ask_pid=$!
}
answer() {  # (in a subshell: the caller forgets ask_pid itself)
  wait_for 20 test -e "$tmp/answer.rc" || true
  cat "$tmp/answer" 2>/dev/null || true
}
progress() {  # what a running sequence sends
  "$tolsend" '!sequence Installing the tools'
  "$tolsend" '!line Step 2 of 7'
  "$tolsend" '!application Sample Viewer'
  "$tolsend" '!setseqbar 40'
}

(cd "$tmp" && exec "$bin/tolvane" /n >"$tmp/monitor.log" 2>&1) &
monitor_pid=$!
win="$(find_window "$monitor_pid" 'Tolvane Special Display Monitor')" || { echo "FAIL no monitor window"; exit 1; }
# The window takes the focus once when it first appears.
wait_for 30 "$tolsend" 'the monitor is up' || true
wait_for 10 has_focus "$win" || true

# ------------------------------------------------ another program has the keyboard
xmessage -name tolother -title "Another program" "Another program" &
other_pid=$!
other="$(find_window "$other_pid" 'Another program')" || { echo "FAIL no other window"; exit 1; }
xdotool windowfocus --sync "$other"
wait_for 5 has_focus "$other" || true
tol_check "the other program has the focus" "$(printf '%d' "$other")" "$(focused)"
urgent && tol_check "not urgent before any page" "no" "yes"
progress
tol_handled || echo "the progress commands were not handled in time"
tol_check "progress leaves the focus with the other program" "$(printf '%d' "$other")" "$(focused)"
ask '!query Where' '' 'Folder for the tools:' 'T'
wait_for 10 urgent || true
tol_check "a waiting page marks the window urgent" "yes" "$(urgent && echo yes || echo no)"
tol_check "a waiting page leaves the focus with the other program" "$(printf '%d' "$other")" "$(focused)"

# ------------------------------------------------ the user comes and types
xdotool windowfocus --sync "$win"
wait_for 5 has_focus "$win" || true
wait_for 5 bash -c "! xprop -id $win WM_HINTS | grep -qi 'urgency hint'" || true
tol_check "the mark goes when the user comes" "no" "$(urgent && echo yes || echo no)"
xdotool type --delay 60 "abc"
progress
tol_handled || echo "the progress commands were not handled in time"
xdotool type --delay 60 "def"
xdotool key Return
tol_check "typed text reaches the answer across progress" "abcdef" "$(answer)"
ask_pid=""

# ------------------------------------------------ a title longer than the screen is wide
screen_w="$(xdpyinfo | awk '/dimensions:/ { split($2, a, "x"); print a[1] }')"
title="$(printf 'A very long title of a page %.0s' $(seq 60))"
# The page is there when the window shows something else than before it.
tol_handled || true
before="$(picture)"
ask "!query $title" '' 'Prompt' 'T'
wait_for 10 picture_changed "$before" || echo "the page did not show in time"
eval "$(settled_geometry)"
if (( WIDTH <= screen_w && X >= 0 && X + WIDTH <= screen_w )); then
  echo "ok   the window stays on the screen (${WIDTH}px at $X)"
else
  echo "FAIL the window is ${WIDTH}px at $X on a ${screen_w}px screen"
  tol_failures=$((tol_failures + 1))
fi
xdotool windowfocus --sync "$win"
wait_for 5 has_focus "$win" || true
xdotool key Return
tol_check "the long-titled page answers" "" "$(answer)"
ask_pid=""

# ------------------------------------------------ started a second time
# The user who starts the monitor again (the menu entry clicked twice)
# gets the running monitor's window, in front and with the keyboard.
xdotool windowfocus --sync "$other"
wait_for 5 has_focus "$other" || true
tol_check "the other program has the focus again" "$(printf '%d' "$other")" "$(focused)"
rc=0
(cd "$tmp" && "$bin/tolvane" /n >"$tmp/second.log" 2>&1) || rc=$?
tol_check "a second start ends with 1" "1" "$rc"
tol_check "and says why on stderr" "yes" "$(grep -q 'already runs' "$tmp/second.log" && echo yes || echo no)"
wait_for 10 test "$(focused)" = "$(printf '%d' "$win")" || true
tol_check "the running monitor's window has the focus" "$(printf '%d' "$win")" "$(focused)"

(( tol_failures == 0 )) || { echo "$tol_failures check(s) failed"; exit 1; }
echo "all focus checks passed"
