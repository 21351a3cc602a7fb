#!/usr/bin/env bash
# Every kind of page in the terminal front end, answered from the keyboard:
# the monitor runs in tmux without a display, requests go through the
# command-line client, keys go in with send-keys, and each case checks what
# the screen shows and the exact answer the client receives.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/tmux.sh"
cp "$src/kit/evar.cmd" "$TOLVANE_PROGRAM_DIR/"
mkdir -p "$tmp/files/sub"

start_monitor 80 24

# A page that gives no control the focus leaves it on the tabs: the first
# Tab goes to the page's first control.
# One row a case: name | request fields (separated by "^") | text the page
# shows | keys (tmux names, separated by spaces; "type:" types the rest of
# the word with "_" as a space) | the answer.
cases=(
  "query: typed text, Enter|!query Name^old^Your name?^Text|Your name?|BTab C-u type:Ada_Lovelace Enter|Ada Lovelace"
  "query: the offered text kept|!query Name^old^Your name?^Text|old|Enter|old"
  "query: OK by its mnemonic, empty|!query Empty^^Nothing?^T|Nothing?|M-k|"
  "choice: space and arrows|!choice Setup type^How shall it be installed?^Typical^Custom^Typical^Minimal|( ) Minimal|BTab Space Up Up Enter|Custom"
  "choice: the default unchanged|!choice Setup type^How shall it be installed?^Typical^Custom^Typical^Minimal|(*) Typical|Enter|Typical"
  "message: Enter|!message Note^The disk is ready.|The disk is ready.|Enter|OK"
  "okcancel: Cancel by its mnemonic|!okcancel Question^Proceed?|Proceed?|M-c|Cancel"
  "okcancel: Esc answers Cancel|!okcancel Question^Proceed?|< Cancel >|Escape|Cancel"
  "message: Esc leaves it, Enter answers|!message Note^The disk is ready.|The disk is ready.|Escape Enter|OK"
  "checklist: None, then tick the last|!checklist Fruit^Tick what you like.^Catalog 7^apple^!pear^cherry|[ ] pear|M-n Tab End Space M-k|cherry"
  "checklist: the ticks as sent|!checklist Fruit^Tick what you like.^Catalog 7^apple^!pear^cherry|[X] cherry|Enter|apple;cherry"
  "checklist: untick with Space|!checklist Fruit^Tick what you like.^Catalog 7^apple^!pear^cherry|[X] apple|Tab Tab Tab Tab Space M-k|cherry"
  "checklist: Enter in the list is no OK|!checklist Fruit^I^P^apple|[X] apple|Tab Tab Tab Tab Enter Space M-k|"
  "radiolist: the arrow moves the choice|!radiolist Colour^Choose one.^Palette^red^green^blue|green|Tab Tab Down M-k|green"
  "twopanel: Enter toggles, headings stay|!twopanel Parts^Pick parts^none.cmd^;Base^core^!docs|[X] core|Tab Tab Tab Home Down Enter M-k|;Base#!core#!docs"
  "twopanel: Cancel|!twopanel Parts^Pick parts^none.cmd^;Base^core^!docs|[ ] docs|M-c|"
  "editpath: Discard|!editpath Search path^/a;;/b;/c;^Edit the directories.|/c|BTab BTab Space|/a;;/b;/c;"
)

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r name request shows keyseq expected <<<"$row"
  IFS='^' read -r -a fields <<<"$request"
  n=$((n + 1))
  ask "case$n" "${fields[@]}"
  if ! wait_screen "$shows" 10; then
    check "$name: the page shows [$shows]" "shown" "not shown"
    keys Escape
    continue
  fi
  for k in $keyseq; do
    if [[ "$k" == type:* ]]; then
      t="${k#type:}"
      type_text "${t//_/ }"
    else
      keys "$k"
    fi
  done
  got="$(answer "case$n")"
  check "$name" "$expected" "${got//$'\n'/\\n}"
  # The page has gone and the notebook is back where it was.
  wait_gone "$shows" 5 || true
done

# ---------------------------------------------------------------- file dialogs
mkdir -p "$tmp/home/inst" "$tmp/files/sub"
echo a >"$tmp/files/sub/first.txt"
# The directory picker opens where the entry points (evar.cmd turns "~"
# into the home directory); accepting it fills the entry.
ask d1 '!query Directory' '~/inst' 'Where to?' 'D'
wait_screen "Where to?" || true
keys M-b
check_screen "directory picker: opened" "Directory: "
check_screen "directory picker: in the entry's directory" "$tmp/home/inst"
keys Enter M-k
check "directory picker: the directory answered" "$tmp/home/inst" "$(answer d1)"

# Browsing for a file: the list walks into a directory, Tab completes a name.
ask f1 '!query File' '' 'Which file?' ''
wait_screen "Which file?" || true
keys M-b
check_screen "file dialog: opened" "File: "
keys C-u
type_text "$tmp/files/s"
keys Tab
check_screen "file dialog: Tab completes the directory" "$tmp/files/sub/"
type_text "fi"
keys Tab Enter M-k
check "file dialog: the completed file answered" "$tmp/files/sub/first.txt" "$(answer f1)"

ask f2 '!query File' '' 'Which file?' ''
wait_screen "Which file?" || true
keys M-b Escape M-k
check "file dialog: Esc cancels, the entry stays empty" "" "$(answer f2)"

# ---------------------------------------------------------------- List page
"$tolsend" '!listpanel Settings list' 'Pick one.' 'none.cmd' 'none.cmd' 'Change' 'No' 'first' 'second'
check_screen "list page: its items" "second"
check_screen "list page: its second button" "< Change >"
keys M-c
check "list page: Close takes it away" "gone" "$(wait_gone "< Change >" 5 && echo gone || echo shown)"

# ---------------------------------------------------------------- the mouse
ask m1 '!okcancel Question' 'Proceed?'
wait_screen "Proceed?" || true
read -r col row <<<"$(locate "< Cancel >")"
click $((col + 3)) "$row"
check "mouse: a click on Cancel" "Cancel" "$(answer m1)"
read -r col row <<<"$(locate " Log ")"
click $((col + 2)) "$row"
check_soon "mouse: a click on a tab turns to its page" "Log" bash -c "tmux -S '$sock' capture-pane -p | tail -1 | awk '{ print \$1 }'"

# ---------------------------------------------------------------- Help
# Without a display the manual opens as text in a pager, in the terminal.
for _ in 1 2 3 4 5 6; do screen | tail -1 | grep -q '^Help ' && break; keys F6; done
keys M-o
check_screen "help: the manual as text" "Command reference"
check "help: the notebook gives the screen to the pager" "no" "$(screen | grep -q 'F10 quit' && echo yes || echo no)"
keys q
check_screen "help: back to the notebook after the pager" "F10 quit"

"$tolsend" '!quit'
for _ in $(seq 50); do [[ -f "$tmp/exit" ]] && break; sleep 0.1; done
check "!quit ends the monitor with 0" "0" "$(cat "$tmp/exit" 2>/dev/null)"
finish
