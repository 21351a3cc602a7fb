#!/usr/bin/env bash
# Text captures of every page of the terminal front end at 80x24, on a copy
# of the kit: tools/term-tour.sh BUILD_DIR OUT.md
# Each page is asked for through the command-line client and captured with
# tmux; the Markdown file gets one block a page.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="$root"
bin="$(cd "${1:?build directory}" && pwd)"
out="${2:?output file}"
work="$(mktemp -d)"
export TOLVANE_PROGRAM_DIR="$work/program"
source "$root/tests/support/tmux.sh"
trap 'cleanup; rm -rf "$work"' EXIT
cp -R "$root/kit/." "$TOLVANE_PROGRAM_DIR/"

: >"$out.part"
shot() {  # shot TITLE: the screen as it is now
  sleep 0.5
  { echo "### $1"; echo; echo '```'; screen; echo '```'; echo; } >>"$out.part"
}
start_monitor 80 24
wait_screen "12 items" 20 || true
keys Down Down Down Down Down Down
sleep 1
shot "Application"
keys F6; shot "Sequence"
keys F6; shot "Log"
keys F6; shot "Help"
page() {  # page TITLE TEXT FIELD...: a page asked for, captured, then closed
  local title="$1" text="$2"
  shift 2
  ask tour "$@"
  wait_screen "$text" 10 || true
  shot "$title"
}
page "Query" "Where shall the tools go?" '!query Target' "$HOME/apps" 'Where shall the tools go?' 'D'
keys M-b
wait_screen "Directory: " 5 || true
shot "Directory picker (the Query page's Browse)"
keys Escape M-k
page "Choice" "How shall it be installed?" '!choice Setup type' 'How shall it be installed?' 'Typical' 'Custom' 'Typical' 'Minimal'
keys Enter
page "Message" "The disk is ready." '!message Notice' 'The disk is ready.'
keys Enter
page "Message (a long text, at its start)" "w0 w1" '!message Notice' "$(seq -f 'w%g' 0 399 | tr '\n' ' ')"
keys Enter
page "OK/Cancel" "Proceed?" '!okcancel Question' 'Install the tools now?' 'Proceed?'
keys Enter
page "Checklist" "cherry" '!checklist Fruit' 'Tick what you like.' 'Catalog 7' 'apple' '!pear' 'cherry'
keys M-k
page "Radiolist" "blue" '!radiolist Colour' 'Choose one.' 'Palette' 'red' 'green' 'blue'
keys M-k
page "Two Panel" "docs" '!twopanel Parts' 'Pick the parts to install' 'none.cmd' ';Base' 'core' '!docs' ';Extras' 'samples'
keys M-k
"$tolsend" '!listpanel Settings list' 'Pick one.' 'none.cmd' 'none.cmd' 'Change' 'No' 'first' 'second'
wait_screen "second" 10 || true
shot "List"
keys M-c
page "Edit Path" "/usr/bin" '!editpath Search path' '/usr/local/bin;/usr/bin;/bin' 'Edit the directories.'
keys Escape
for _ in 1 2 3 4 5; do screen | tail -1 | grep -q '^Log ' && break; keys F6; done
keys M-a
wait_screen "File: " 5 || true
shot "Save As (the Log page)"
keys Escape
"$tolsend" '!quit'
wait_exit 15 >/dev/null
mv "$out.part" "$out"
