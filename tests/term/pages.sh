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

# press KEY...: tmux key names; "type:" types the rest of the word with "_"
# as a space, "wheel:up" and "wheel:down" turn the wheel over the page.
press() {
  local k t
  for k in "$@"; do
    case "$k" in
      type:*) t="${k#type:}"; type_text "${t//_/ }" ;;
      wheel:*) wheel 20 6 "${k#wheel:}" ;;
      *) keys "$k" ;;
    esac
  done
}

# run_table KIND REQUEST ROW...: one kind of page, asked for anew for each
# row with REQUEST (fields separated by "^"). A row is: name | text the page
# shows as it opens (its focus mark, the current item) | keys | the answer.
n=0
run_table() {
  local kind="$1" request="$2" row name shows keyseq expected got
  local -a fields
  shift 2
  IFS='^' read -r -a fields <<<"$request"
  for row in "$@"; do
    IFS='|' read -r name shows keyseq expected <<<"$row"
    n=$((n + 1))
    ask "case$n" "${fields[@]}"
    if ! wait_screen "$shows" 10; then
      check "$kind: $name: the page opens showing [$shows]" "shown" "not shown"
      keys Escape
      continue
    fi
    # shellcheck disable=SC2086
    press $keyseq
    got="$(answer "case$n")"
    check "$kind: $name" "$expected" "${got//$'\n'/\\n}"
    # The page has gone and the notebook is back where it was.
    wait_gone "$shows" 5 || true
  done
}

# The entry has the focus: typing goes into it at once, Enter presses OK.
run_table query '!query Name^old^Your name?^Text' \
  "the offered text kept|>old___|Enter|old" \
  "typed text, Enter from the entry|>old___|C-u type:Ada_Lovelace Enter|Ada Lovelace" \
  "OK by its mnemonic|>old___|M-k|old" \
  "Enter on the OK button|>old___|Tab Enter|old" \
  "Escape: no Cancel to press, the page stays|>old___|Escape Enter|old"
run_table query '!query Empty^^Nothing?^T' \
  "an empty answer|>____|M-k|"

# The chosen button has the focus: the arrows choose at once.
run_table choice '!choice Setup type^How shall it be installed?^Typical^Custom^Typical^Minimal' \
  "the default unchanged|>(*) Typical|Enter|Typical" \
  "Up chooses the one above|>(*) Typical|Up Enter|Custom" \
  "Down and Space|>(*) Typical|Down Space Enter|Minimal" \
  "past the last button the arrows go on to OK|>(*) Typical|Down Down Space|Minimal"

run_table message '!message Note^The disk is ready.' \
  "Enter on OK|> OK <|Enter|OK" \
  "Space on OK|> OK <|Space|OK" \
  "Escape: no Cancel to press, the page stays|> OK <|Escape Enter|OK"

run_table okcancel '!okcancel Question^Proceed?' \
  "Escape presses Cancel|< Cancel >|Escape|Cancel" \
  "Enter presses OK|> OK <|Enter|OK" \
  "Right, then Enter presses Cancel|< Cancel >|Right Enter|Cancel" \
  "Cancel by its mnemonic|< Cancel >|M-c|Cancel"

# The list has the focus and its first item is current: Space ticks it at
# once, Enter answers from the list.
run_table checklist '!checklist Fruit^Tick what you like.^Catalog 7^apple^!pear^cherry' \
  "the ticks as sent|>[X] apple|Enter|apple;cherry" \
  "Space unticks the first item at once|>[X] apple|Space Enter|cherry" \
  "Down and Space tick the second|>[X] apple|Down Space Enter|apple;pear;cherry" \
  "None, then tick the last|>[X] apple|M-n Tab End Space M-k|cherry" \
  "Tab goes round to the list|>[X] apple|Tab Tab Tab Tab Space M-k|cherry" \
  "Escape: no Cancel to press, the page stays|>[X] apple|Escape Space Enter|cherry"

# The chosen item is current; the arrows choose.
run_table radiolist '!radiolist Colour^Choose one.^Palette^red^!green^blue' \
  "the chosen item current|>(•) green|Enter|green" \
  "Down chooses the next|>(•) green|Down Enter|blue" \
  "Home and Space|>(•) green|Home Space Enter|red" \
  "OK by its mnemonic|>(•) green|Up M-k|red"

# The first item is current; Space ticks as a double click does in a
# window, and leaves a heading as it is.
run_table twopanel '!twopanel Parts^Pick parts^none.cmd^;Base^core^!docs' \
  "the ticks as sent|>    ;Base|Enter|;Base#core#!docs" \
  "Space on a heading ticks nothing|>    ;Base|Space Enter|;Base#core#!docs" \
  "Down and Space untick core|>    ;Base|Down Space Enter|;Base#!core#!docs" \
  "End and Space tick docs|>    ;Base|End Space Enter|;Base#core#docs" \
  "Escape presses Cancel|>    ;Base|Escape|" \
  "Cancel by its mnemonic|>    ;Base|M-c|"

# The path list has the focus, its first entry current; Enter saves (the
# page has no default button, Save answers it), Escape discards.
run_table editpath '!editpath Search path^/a;/b;/c^Edit the directories.' \
  "Enter saves|>/a|Enter|/a;/b;/c;" \
  "Escape discards|>/a|Down Tab Space Escape|/a;/b;/c" \
  "Promote, back to the list, Enter|>/a|Down Tab Space BTab Enter|/b;/a;/c;" \
  "Discard from the keyboard|>/a|BTab Space|/a;/b;/c" \
  "Tab goes round the buttons back to the list|>/a|Tab Tab Tab Tab Tab Tab Tab Down Tab Space BTab Enter|/b;/a;/c;"
run_table editpath '!editpath Search path^/a;;/b;/c;^Edit the directories.' \
  "Discard answers the path as sent|>/a|Escape|/a;;/b;/c;"

# A long message opens at its start and scrolls by rows, with a mark while
# more follows. Each row starts from the top of the text: name | keys | the
# first word in sight | whether the mark shows.
words="$(seq -f 'w%g' 0 399 | tr '\n' ' ')"
ask long '!message Long' "$words"
check_screen "long message: shown" "w0 w1 w2"
first_word() { screen | sed -n 3p | awk '{ print $1 }'; }
more_mark() { screen_has "-- more --" && echo yes || echo no; }
long_cases=(
  "opens at its start||w0|yes"
  "Down scrolls a row|Down|w21|yes"
  "Down, then Up|Down Up|w0|yes"
  "PageDown to the end|PageDown|w143|no"
  "End|End|w143|no"
  "End, then PageUp|End PageUp|w0|yes"
  "End, then Home|End Home|w0|yes"
  "the wheel down, three rows|wheel:down|w59|yes"
  "the wheel down and up|wheel:down wheel:up|w0|yes"
)
for row in "${long_cases[@]}"; do
  IFS='|' read -r name keyseq word mark <<<"$row"
  keys Home
  # shellcheck disable=SC2086
  press $keyseq
  check_soon "long message: $name: the first word" "$word" first_word
  check "long message: $name: the mark that more follows" "$mark" "$(more_mark)"
done
check "long message: the last word reached" "yes" "$(keys End; screen_has "w399" && echo yes || echo no)"
keys Enter
check "long message: Enter answers" "OK" "$(answer long)"
# A text that replaces another in the open page opens at its start again.
"$tolsend" '!message Long' "$words"
check_soon "long message: shown again" "w0" first_word
keys End
check_soon "long message: at its end" "w143" first_word
"$tolsend" '!message Long' "x$words"
check_soon "long message: the new text at its start" "xw0" first_word
keys Enter
wait_gone "xw0" 5 || true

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
# The List page gives no answer: name | keys | what the screen then shows
# ("gone": the page has gone). The first item is current as it opens.
list_cases=(
  "Enter presses Close, the default button|Enter|gone"
  "Close by its mnemonic|M-c|gone"
  "Down moves to the second item|Down|>second"
  "Escape: no Cancel to press, the page stays|Escape|>first"
)
for row in "${list_cases[@]}"; do
  IFS='|' read -r name keyseq after <<<"$row"
  "$tolsend" '!listpanel Settings list' 'Pick one.' 'none.cmd' 'none.cmd' 'Change' 'No' 'first' 'second'
  check_screen "list page: $name: opens with its first item current" ">first"
  # shellcheck disable=SC2086
  press $keyseq
  if [[ "$after" == gone ]]; then
    check "list page: $name" "gone" "$(wait_gone "< Change >" 5 && echo gone || echo shown)"
  else
    check_screen "list page: $name" "$after"
    keys M-c
    wait_gone "< Change >" 5 || true
  fi
done

# ---------------------------------------------------------------- the mouse
ask m1 '!okcancel Question' 'Proceed?'
wait_screen "Proceed?" || true
read -r col row <<<"$(locate "< Cancel >")"
click $((col + 3)) "$row"
check "mouse: a click on Cancel" "Cancel" "$(answer m1)"
# The tabs move once the answered page has gone from them.
wait_gone "Proceed?" || true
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
