#!/usr/bin/env bash
# --unanswered wait in the terminal front end: the pages asked for stay on
# the screen and wait, tolsend --pending from another shell lists them with
# their text and answers, and tolsend --answer answers them through the
# page, as a key press would; a refused answer leaves the page on screen.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/tmux.sh"

pending_id() { # KIND
  "$tolsend" --pending | awk -F'\t' -v k="$1" 'NF == 3 && $2 == k { print $1 }'
}
rc_of() { local rc=0; "$@" >/dev/null 2>"$tmp/err" || rc=$?; echo "$rc"; }

start_monitor 80 24 /n --unanswered wait
ask radio '!radiolist Size' 'Pick a size' 'Sizes:' small '!medium' large
check_screen "radiolist: on the screen" "large"
ask confirm '!okcancel Go on' 'Shall we go on?'
check_screen "okcancel: on the screen" "Shall we go on?"
check_soon "two pages wait" "2" bash -c "'$tolsend' --pending | grep -c \$'^[0-9]*\t'"
r="$(pending_id radiolist)" o="$(pending_id okcancel)"
check "the radiolist listed with its choices" \
  "$(printf '%s\tradiolist\tSize\n  Pick a size\n  Sizes:\n  choice: small\n  choice: medium\n  choice: large' "$r")" \
  "$("$tolsend" --pending | sed -n '1,6p')"

check "a choice the radiolist has not: refused" "9" "$(rc_of "$tolsend" --answer "$r" huge)"
check "the refusal says why" 'tolsend: refused: "huge" is not an item of this list' "$(cat "$tmp/err")"
check_screen "the refused page stays" "Shall we go on?"
check "the okcancel answered" "0" "$(rc_of "$tolsend" --answer "$o" Cancel)"
check "its asker gets Cancel" "Cancel" "$(answer confirm)"
check "the radiolist answered" "0" "$(rc_of "$tolsend" --answer "$r" large)"
check "its asker gets large" "large" "$(answer radio)"
check "nothing waits any more" "" "$("$tolsend" --pending)"
check_soon "the pages are gone from the screen" "no" bash -c "tmux -S '$sock' capture-pane -p | grep -q 'Pick a size' && echo yes || echo no"
"$tolsend" '!quit'
check "the monitor ends" "0" "$(wait_exit 15)"
finish
