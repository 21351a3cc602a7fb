#!/usr/bin/env bash
# The screen of the terminal front end: a log of 100,000 lines with the
# newest in sight and scrolling back to the oldest, the layout following
# resizes (80x24 to 120x40 and back, down to terminals too small for a
# page, or a single cell), wide characters taking two cells, text that is
# not UTF-8 shown as Latin-1, and under a locale that is not UTF-8 the exact
# bytes answered.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/tmux.sh"

# ---------------------------------------------------------------- a long log
# 99,990 stored lines, and ten more sent while the monitor runs.
seq -f "stored line %g" 1 99990 | sed 's/$/\r/' >"$TOLVANE_PROGRAM_DIR/cd-log.txt"
start_monitor 80 24
for i in $(seq 1 10); do "$tolsend" "sent line $i"; done
keys F6 F6                   # the Log page
check_screen "log: the newest line in sight" "sent line 10"
# The stored lines, the sent ones, and what the start-up logged.
count="$(screen | tail -1 | grep -oE '^ *[0-9]+ lines' | grep -oE '[0-9]+' || echo 0)"
check "log: the line count in the status line" "yes" "$( ((count >= 100000 && count < 100010)) && echo yes || echo no)"
keys Tab                     # the view
keys Home
check_screen "log: Home shows the oldest line" "stored line 1"
check "log: the newest line out of sight after Home" "no" "$(screen | grep -q 'sent line 10' && echo yes || echo no)"
keys PageDown
check_screen "log: PageDown goes on" "stored line 2"
keys End
check_screen "log: End shows the newest again" "sent line 10"
"$tolsend" "sent line 11"
check_screen "log: at the end, a new line comes into sight" "sent line 11"

# ---------------------------------------------------------------- resizing
last_row_width() { screen | tail -1 | awk '{ print length($0) }'; }
rows() { screen | wc -l; }
tmx resize-window -x 120 -y 40
check_screen "resize to 120x40: the status line at the new bottom" "F10 quit"
check_soon "resize to 120x40: 40 rows" "40" rows
check_soon "resize to 120x40: the keys at the right end" "120" last_row_width
check_screen "resize to 120x40: the log view grows" "sent line 11"
tmx resize-window -x 80 -y 24
check_screen "back to 80x24: the newest line" "sent line 11"
check_soon "back to 80x24: 24 rows" "24" rows
check_soon "back to 80x24: the keys at the right end" "80" last_row_width

# Smaller than a page: the page scrolls to where the focus is.
ask small '!checklist Small' 'Tick.' 'Prompt' 'first' 'second' 'third'
check_screen "checklist shown" "[X] third"
tmx resize-window -x 40 -y 12
keys Tab Tab Tab Tab
check_screen "40x12: the list with the focus in sight" ">[X] first"
for size in "20 5" "1 1" "3 2" "80 24"; do
  read -r x y <<<"$size"
  tmx resize-window -x "$x" -y "$y"
  taken || true  # the monitor has drawn at the new size, or ended
  check "resized to ${x}x${y}: the monitor runs" "still running" "$(wait_exit 0)"
done
keys M-k
check "after the small terminals, the page still answers" "first;second;third" "$(answer small)"

# ---------------------------------------------------------------- texts
ask wide '!query 日本語' '日本語の文字' '幅広い 文字が 二つの セルを 取る' 'T'
check_screen "wide characters: the tab" " 日本語 |"
check_screen "wide characters: the prompt" "幅広い 文字が 二つの セルを 取る"
keys Home Right Right DC Enter  # the entry has the focus
check "wide characters: the edited text answered" "日本の文字" "$(answer wide)"

# A mark without a cell of its own (a combining accent, a variation
# selector, a zero-width joiner) stays in the cell of the character before
# it, in a tab's title and on the Log page.
title=$'Re\xcc\x81sume\xcc\x81'
ask marks "!query $title" '' 'Marks in the title' 'T'
check_screen "combining marks: the title's accents in their cells" " $title | "
keys Enter
check "combining marks: the page answers" "" "$(answer marks)"
line=$'Cafe\xcc\x81 cre\xcc\x80me, \xe2\x98\xba\xef\xb8\x8f and \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9 end'
"$tolsend" "$line"
for _ in 1 2 3 4 5 6; do screen | tail -1 | grep -q ' lines ' && break; keys F6; done
check "combining marks: on the Log page" "yes" "$(screen | tail -1 | grep -q ' lines ' && echo yes || echo no)"
check_screen "combining marks: the Log page keeps them in their cells" "$line"

latin1=$'caf\xe9 cr\xe8me'
ask latin '!query Latin-1' "$latin1" 'Not UTF-8' 'T'
check_screen "Latin-1: shown as Latin-1" "café crème"
keys Enter
check "Latin-1: the exact bytes answered" "$latin1" "$(answer latin)"
"$tolsend" '!quit'
check "the monitor ends" "0" "$(wait_exit 15)"
tmx kill-server 2>/dev/null || true

# Under a locale that is not UTF-8 the monitor draws replacements where the
# terminal cannot show a character, and still answers the bytes it was sent.
TEST_LANG=C start_monitor 80 24
ask c '!query Grüße' 'Grüße aus Köln' 'Größe?' 'T'
check_screen "C locale: the page drawn with replacements" "Gr??e?"
keys Enter
check "C locale: the exact bytes answered" "Grüße aus Köln" "$(answer c)"
"$tolsend" '!quit'
check "C locale: the monitor ends" "0" "$(wait_exit 15)"
finish
