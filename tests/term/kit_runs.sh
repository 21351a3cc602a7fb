#!/usr/bin/env bash
# The sample installer in the terminal front end, as a user runs it: a
# sequence started from the Sequence page runs to its end with its progress
# in sight and its lines saved from the Log page through the Save As
# dialog; an application installed from the Application page through the
# Query page and the question that follows.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
work="$(mktemp -d)"
export TOLVANE_PROGRAM_DIR="$work/program"
source "$src/tests/support/tmux.sh"
trap 'cleanup; rm -rf "$work"' EXIT
cp -R "$src/kit/." "$TOLVANE_PROGRAM_DIR/"
prog="$TOLVANE_PROGRAM_DIR"

# ---------------------------------------------------------------- a sequence
start_monitor 80 24 /n
keys F6                      # the Sequence page
check_screen "sequence: the kit's sequences listed" "Sample Viewer"
check "sequence: the progress bar empty" "0" "$(screen | grep 'Progress:' | grep -o '█' | wc -l)"
check_screen "sequence: the list has the focus" ">Sample Fonts"
keys Down BTab               # the list's second sequence, Start
keys Space
wait_screen "finished after 7 of 7 steps" 60 || check "sequence: ran to its end" "finished" "not finished"
check_screen "sequence: the last line in the message line" 'Sequence "Sample Viewer" finished after 7 of 7 steps.'
# (each cell as a pattern of its own: a bracket of multibyte characters
# matches single bytes outside a UTF-8 locale)
cells="$(screen | grep 'Progress:' | grep -o -e '█' -e '░' | wc -l)"
full="$(screen | grep 'Progress:' | grep -o '█' | wc -l)"
check "sequence: the progress bar at its end" "$cells" "$full"
for f in viewer/doc/README.txt viewer/bin/viewer.sh viewer/etc/viewer.cfg; do
  check "sequence: installed/$f" "yes" "$([[ -f "$prog/installed/$f" ]] && echo yes || echo no)"
done

keys F6                      # the Log page
check_screen "log: the run's lines in the view" "The sample viewer is installed."
keys M-a                     # Save As
check_screen "log: the Save As dialog" "File: "
keys C-u
type_text "$work/saved-log.txt"
keys Enter
for _ in $(seq 50); do [[ -s "$work/saved-log.txt" ]] && break; sleep 0.1; done
tr -d '\r' <"$work/saved-log.txt" >"$work/log.txt" 2>/dev/null || true
for line in 'Sequence "Sample Viewer" started: 7 steps into '"$prog/installed." \
            'The sample viewer is installed.' \
            'Sequence "Sample Viewer" finished after 7 of 7 steps.'; do
  check "log saved: $line" "yes" "$(grep -qxF "$line" "$work/log.txt" && echo yes || echo no)"
done
"$tolsend" '!quit'
check "sequence: the monitor ends" "0" "$(wait_exit 15)"
tmx kill-server 2>/dev/null || true

# ---------------------------------------------------------------- an application
target="$work/apps with space/padwriter"
echo "installDir=$work/apps with space" >"$prog/appsettings.txt"
start_monitor 80 24
check_screen "application: the catalogue listed" "Pad Writer"
check_screen "application: the list has the focus" ">Chess Tutor"
# At 80 columns the check boxes take the cells their labels need.
check_screen "application: no label cut" "[X] Local  [X] Web    [X] Up to Date  [X] Update Available [X] Not Installed"
for _ in $(seq 12); do
  screen_has '>Pad Writer' && break
  keys Down
done
check_screen "application: Pad Writer under the cursor" ">Pad Writer"
keys Enter                   # Install, from the list (the page has no default button)
check_screen "application: the Query page offers the folder" "$work/apps with space"
keys M-k                     # OK
check_screen "application: the question" "Install Pad Writer"
keys M-k                     # OK
installed() { grep -q "^padwriter 2.1 $target\$" "$prog/installed-apps.txt" 2>/dev/null; }
for _ in $(seq 300); do installed && break; sleep 0.1; done
check "application: the install recorded" "yes" "$(installed && echo yes || echo no)"
for f in README.txt padwriter.ini templates/letter.txt; do
  check "application: $f in the folder" "yes" "$(cmp -s "$prog/catalogue/padwriter/$f" "$target/$f" && echo yes || echo no)"
done
"$tolsend" '!quit'
check "application: the monitor ends" "0" "$(wait_exit 15)"
finish
