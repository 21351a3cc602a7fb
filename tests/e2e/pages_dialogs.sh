#!/usr/bin/env bash
# The Query, Choice and Edit Path pages from a script's side: requests go
# through the command-line client, the user's part is done with real keys
# and clicks on the X display, and the answers are those the client prints.
set -euo pipefail

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
tolsend="$bin/tolsend"

tmp="$(mktemp -d)"
monitor_pid=""
cleanup() {
  local rc=$?
  if ((rc != 0)) && [[ -s "$tmp/monitor.log" ]]; then
    echo "the monitor's output:"
    cat "$tmp/monitor.log"
  fi
  tol_quit_monitor "$monitor_pid"
  rm -rf "$tmp"
}
trap cleanup EXIT

tol_private_dirs "$tmp"
mkdir -p "$tmp/files/sub" "$tmp/home/inst"
cp "$src/kit/evar.cmd" "$tmp/program/"
echo a >"$tmp/files/sub/first.txt"
echo b >"$tmp/files/sub/second.txt"


(cd "$tmp" && exec "$bin/tolvane" >"$tmp/monitor.log" 2>&1) &
monitor_pid=$!

# Other programs may have windows on the same display: ours are found by
# the monitor's process id. Gives up after 30 seconds.
find_window() {  # find_window TITLE
  local w
  for _ in $(seq 150); do
    w="$(xdotool search --all --onlyvisible --pid "$monitor_pid" --name "$1" 2>/dev/null | tail -1 || true)"
    if [[ -n "$w" ]]; then
      echo "$w"
      return 0
    fi
    sleep 0.2
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}
# What a window shows, as a checksum of its picture.
picture() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
# Waits until a window's picture differs from the given one, then until it
# stays the same for a moment: the program has done what it was asked.
settle() {  # settle WINDOW [PICTURE-BEFORE]
  local now last=""
  for _ in $(seq 50); do
    now="$(picture "$1")"
    [[ -z "${2:-}" || "$now" != "$2" ]] && break
    sleep 0.2
  done
  for _ in $(seq 50); do
    sleep 0.3
    last="$now"
    now="$(picture "$1")"
    [[ "$now" == "$last" ]] && break
  done
}

win="$(find_window 'Tolvane Special Display Monitor')"
settle "$win"

# Sends a request in the background, waiting for its answer into a file;
# a file "NAME.rc" appears once the client has ended.
ask() {  # ask NAME TEXT [FIELD...]
  local name="$1"
  shift
  local before
  before="$(picture "$win")"
  ("$tolsend" -w -t 60 "$@" >"$tmp/$name.answer" 2>"$tmp/$name.err"; echo $? >"$tmp/$name.rc") &
  settle "$win" "$before"
  xdotool windowfocus --sync "$win"
  sleep 0.2
}
answer() {  # answer NAME: the answer, once the client has it
  for _ in $(seq 700); do
    [[ -e "$tmp/$1.rc" ]] && break
    sleep 0.1
  done
  cat "$tmp/$1.answer" "$tmp/$1.err"
}
keys() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.15
  done
}
# The file dialogs: the newest visible top-level window with the title.
dialog=""
shown_windows() { xdotool search --all --onlyvisible --pid "$monitor_pid" --name '' 2>/dev/null | wc -l; }
focus_dialog() {  # focus_dialog TITLE
  dialog="$(find_window "$1")" || return 1
  settle "$dialog"  # the dialog fills itself in after it is mapped
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  windows_before="$(shown_windows)"
}
# Presses Enter in the dialog. A name typed into it may have opened the
# completion list; a person closes that first, with Escape.
accept_dialog() {
  [[ -n "$dialog" ]] || return 0
  settle "$dialog"
  sleep 0.5  # the completion list opens a moment after the typing
  if (( $(shown_windows) > windows_before )); then
    xdotool key Escape
    sleep 0.5
  fi
  xdotool key Return
  for _ in $(seq 50); do
    xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || break
    sleep 0.2
  done
  if xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable; then
    echo "dialog $dialog did not close; cancelling it"
    xdotool key Escape
    sleep 0.5
  fi
  dialog=""
  xdotool windowfocus --sync "$win"
  settle "$win"
}

# ---------------------------------------------------------------- Query
# Text typed into the entry, Enter presses OK.
ask q1 '!query Name' 'old' 'Your name?' 'Text'
keys Tab ctrl+a                                                     # OK, then the entry
xdotool type --delay 30 'Ada Lovelace'
keys Return
tol_check "query: typed text, Enter" "Ada Lovelace" "$(answer q1)"

# OK (its mnemonic) on an empty entry answers nothing after "dc=".
ask q2 '!query Empty' '' 'Nothing?' 'T'
keys alt+k
tol_check "query: empty entry" "" "$(answer q2)"

# File browsing: the chosen name fills the entry ...
ask q3 '!query File' '' 'Which file?' ''
keys alt+b
focus_dialog 'Open File'
xdotool type --delay 20 "$tmp/files/sub/first.txt"
accept_dialog
keys alt+k
tol_check "query: file browse" "$tmp/files/sub/first.txt" "$(answer q3)"

# ... and the next file dialog opens where that file was chosen.
ask q4 '!query File' '' 'Which file?' 'f'
keys alt+b
focus_dialog 'Open File'
xdotool type --delay 20 'second.txt'
accept_dialog
keys alt+k
tol_check "query: next dialog opens in the last place" "$tmp/files/sub/second.txt" "$(answer q4)"

# Directory browsing: evar.cmd turns "~/inst" into the home directory's
# "inst", where the picker opens; accepting it fills the entry.
ask q5 '!query Directory' '~/inst' 'Where to?' 'D'
keys alt+b
focus_dialog 'Find directory'
accept_dialog
keys alt+k
tol_check "query: directory browse through evar.cmd" "$tmp/home/inst" "$(answer q5)"

# ---------------------------------------------------------------- Choice
# Focus is on OK; back into the group lands on its last button, Space
# selects it and the arrow keys move the selection up.
ask c1 '!choice Setup type' 'How shall it be installed?' 'Typical' 'Custom' 'Typical' 'Minimal'
keys shift+Tab space Up Up Return
tol_check "choice: space and arrows" "Custom" "$(answer c1)"

ask c2 '!choice Setup type' 'How shall it be installed?' 'Typical' 'Custom' 'Typical' 'Minimal'
keys Return
tol_check "choice: the default unchanged" "Typical" "$(answer c2)"

# ---------------------------------------------------------------- Edit Path
# A click into the list, Home and End select the last entry; Promote twice moves it
# to the top and a third Promote does nothing; Save answers the new order.
ask e1 '!editpath Search path' '/a;;/b;/c;' 'Edit the directories.'
xdotool mousemove --window "$win" 60 400 click 1
settle "$win"
keys Home End
keys Tab                                                            # Promote, beside the list
keys space space space
keys Tab Tab Tab Tab space                                          # Save
tol_check "editpath: promote, save" "/c;/a;/b;" "$(answer e1)"

# Discard answers the path exactly as it came.
ask e2 '!editpath Search path' '/a;;/b;/c;' 'Edit the directories.'
xdotool mousemove --window "$win" 60 400 click 1
settle "$win"
keys Tab Tab Tab Tab Tab Tab space                                  # Discard, the last
tol_check "editpath: discard" "/a;;/b;/c;" "$(answer e2)"

# New puts the picked directory in front of the selection; the next New
# starts where the last pick was, so accepting at once picks it again.
ask e3 '!editpath Search path' '/a;/b' 'Edit the directories.'
xdotool mousemove --window "$win" 60 400 click 1
settle "$win"
keys Home End
keys Tab Tab Tab space                                              # New
focus_dialog 'Pick a Directory'
xdotool type --delay 20 "$tmp/files/sub"
accept_dialog
keys space                                                           # New again
focus_dialog 'Pick a Directory'
accept_dialog
keys Tab Tab space                                                   # Save
tol_check "editpath: new in front, next pick starts there" "/a;$tmp/files/sub;$tmp/files/sub;/b;" "$(answer e3)"

"$tolsend" '!quit'
wait "$monitor_pid" || true
monitor_pid=""
if ((tol_failures)); then
  echo "$tol_failures check(s) failed"
  cat "$tmp/monitor.log"
  exit 1
fi
echo "all checks passed"
