#!/usr/bin/env bash
# A Save As into /proc fails; the next Save As must open in the home
# directory (not in /proc, whose files block a reader), save a bare name
# there, and the monitor must go on answering pages. Real dialogs on the X
# display, driven with the keyboard.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
tol_desktop_session "$0" "$@"

work="$(mktemp -d)"
pid="" apid=""
trap '[[ -n "$apid" ]] && kill "$apid" 2>/dev/null; [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; tol_a11y_stop; rm -rf "$work"' EXIT
tol_private_dirs "$work"
unset QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }
window() { # TITLE: the newest visible window of the monitor with it
  xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | tail -1
}
wait_window() { # TITLE
  local w=""
  for _ in $(seq 100); do
    w="$(window "$1")"
    [[ -n "$w" ]] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
wait_gone() { # WINDOW
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  return 1
}

# The keyboard goes to a dialog once the X server gives it the focus and
# the dialog has filled itself in.
keyboard_to() { # WINDOW
  xdotool windowfocus --sync "$1"
  tol_wait_for 5 tol_has_focus "$1" || true
  tol_quiet "$1" || true
}

tol_a11y_start
cd "$work"
"$bin/tolvane" /n >"$work/monitor.log" 2>&1 & pid=$!
tol_wait_window "$pid" || fail "no monitor window"
"$bin/tolsend" 'a line to save'
tol_click_named "page tab" "Log" || fail "no Log tab"

tol_key alt+a
dlg="$(wait_window 'Save Log File As')" || fail "no Save As dialog"
keyboard_to "$dlg"
xdotool key ctrl+a
xdotool type --delay 20 "/proc/tolvane-log.txt"
xdotool key Return
box="$(wait_window 'Tolvane Special$')" || fail "no error box for the save into /proc"
echo "ok: the save into /proc failed with a message"
keyboard_to "$box"
xdotool key Return
wait_gone "$box" || fail "the error box stays"

tol_focus
tol_key alt+a
dlg="$(wait_window 'Save Log File As')" || fail "no second Save As dialog: the monitor hangs"
keyboard_to "$dlg"
xdotool key ctrl+a
xdotool type --delay 20 "saved-log.txt"
xdotool key Return
tol_wait_for 10 test -s "$work/home/saved-log.txt" || fail "a bare name was not saved in the home directory"
tol_wait_for 10 grep -q 'a line to save' "$work/home/saved-log.txt" || fail "the saved log lacks its line"
echo "ok: the next dialog opened in the home directory"

"$bin/tolsend" -w -t 30 '!query Still' 'there' 'Answer me' 'T' >"$work/answer" & apid=$!
tol_wait_for 20 tol_showing "page tab" "Still" || fail "no page after the dialogs: the monitor hangs"
tol_focus
tol_key Return
wait "$apid" || true
apid=""
[[ "$(cat "$work/answer")" == "there" ]] || fail "the monitor did not answer afterwards: $(cat "$work/answer")"
echo "ok: the monitor answers afterwards"
"$bin/tolsend" '!quit'
wait "$pid" || true
pid=""
