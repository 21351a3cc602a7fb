#!/usr/bin/env bash
# The terminal front end in the user's language. The monitor runs in tmux
# under English (C.UTF-8), German (de_DE.UTF-8) and the pseudo-locale
# (en_XA.UTF-8: every own text longer and between "[!! " and " !!]"), the
# locales made for this test with localedef. Each kind of page is asked for
# and answered from the keyboard the same way in each language, with keys
# that name no label:
# - under German the OK/Cancel page reads "Abbrechen", and Escape answers
#   Cancel;
# - every answer, and the recording of the run (--record), is byte for byte
#   the English run's;
# - the Application page's buttons show their labels whole, each between
#   its own marks, however long the translation;
# - a locale for the messages that is not installed leaves the screen's
#   characters the user's own;
# - under the pseudo-locale, every text of the --help of tolvane and
#   tolsend is translated (carries the markers).
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/tmux.sh"

export LOCPATH="$tmp/locale"
mkdir -p "$LOCPATH"
for l in de_DE:de_DE en_US:en_XA; do
  localedef -i "${l%%:*}" -f UTF-8 "$LOCPATH/${l#*:}.UTF-8" >/dev/null 2>&1 || true
  [[ -d "$LOCPATH/${l#*:}.UTF-8" ]] || fail_now "localedef could not make ${l#*:}.UTF-8 (locales)"
done

# A row: kind | request (fields separated by "^") | the script's text the
# page shows once open | keys | the English answer.
cases=(
  "query|!query Name^old^Your name?^Text|Your name?|C-u type:Ada_Lovelace Enter|Ada Lovelace"
  "query, the default|!query Name^old^Your name?^Text|Your name?|Enter|old"
  "choice|!choice Setup^How shall it be installed?^Typical^Custom^Typical^Minimal|How shall it be installed?|Down Enter|Minimal"
  "message|!message Note^The disk is ready.|The disk is ready.|Enter|OK"
  "okcancel, Enter|!okcancel Question^Proceed?|Proceed?|Enter|OK"
  "okcancel, Escape|!okcancel Question^Proceed?|Proceed?|Escape|Cancel"
  "okcancel, Right Enter|!okcancel Question^Proceed?|Proceed?|Right Enter|Cancel"
  "checklist|!checklist Fruit^Tick what you like.^Catalog 7^apple^!pear^cherry|Tick what you like.|Down Space Enter|apple;pear;cherry"
  "radiolist|!radiolist Colour^Choose one.^Palette^red^!green^blue|Choose one.|Down Enter|blue"
  "twopanel|!twopanel Parts^Pick parts^none.cmd^;Base^core^!docs|Pick parts|Down Space Enter|;Base#!core#!docs"
  "twopanel, Escape|!twopanel Parts^Pick parts^none.cmd^;Base^core^!docs|Pick parts|Escape|"
  "editpath, Enter saves|!editpath Search path^/a;/b;/c^Edit the directories.|Edit the directories.|Enter|/a;/b;/c;"
  "editpath, Escape discards|!editpath Search path^/a;/b;/c^Edit the directories.|Edit the directories.|Escape|/a;/b;/c"
)

press() {
  local k t
  for k in "$@"; do
    case "$k" in
      type:*) t="${k#type:}"; type_text "${t//_/ }" ;;
      *) keys "$k" ;;
    esac
  done
}

# run_language TAG LANG READY SHOWN BUTTONS: every case under LANG; the
# answers to $tmp/answers.TAG, the recording to $tmp/record.TAG. READY is
# how the status line ends in that language; SHOWN what the OK/Cancel page
# must show in it; BUTTONS the Application page's row of buttons (an
# extended regular expression), which the monitor starts on.
run_language() {
  local tag="$1" lang="$2" ready="$3" shown="$4" buttons="$5"
  local row name request shows keyseq expected got n=0
  local -a fields
  TEST_LANG="$lang" TEST_READY="$ready" start_monitor 100 30 --record "$tmp/record.$tag"
  check "$tag: the Application page's buttons whole, side by side" "yes" \
    "$(screen | grep -Eq "$buttons" && echo yes || { screen | grep -F "$ready" -B8 | sed 's/^/     | /' >&2; echo no; })"
  : >"$tmp/answers.$tag"
  for row in "${cases[@]}"; do
    IFS='|' read -r name request shows keyseq expected <<<"$row"
    IFS='^' read -r -a fields <<<"$request"
    n=$((n + 1))
    ask "$tag$n" "${fields[@]}"
    if ! wait_screen "$shows" 10; then
      check "$tag: $name: the page opens" "shown" "not shown"
      keys Escape
      continue
    fi
    if [[ "$name" == okcancel* ]]; then
      check "$tag: $name: the page shows [$shown]" "yes" "$(screen_has "$shown" && echo yes || echo no)"
    fi
    # shellcheck disable=SC2086
    press $keyseq
    got="$(answer "$tag$n")"
    printf '%s = [%s]\n' "$name" "$got" >>"$tmp/answers.$tag"
    [[ "$tag" == en ]] && check "$tag: $name" "$expected" "${got//$'\n'/\\n}"
    wait_gone "$shows" 5 || true
  done
  "$tolsend" '!quit'
  check "$tag: !quit ends the monitor with 0" "0" "$(wait_exit 10)"
}

# A button reads "< OK >", "<OK>", or with the focus "> OK <".
b() { printf '[<>] ?%s ?[<>]' "$1"; }
x() { b "\\[!! $1[^]]* !!\\]"; }
run_language en C.UTF-8 "0 quit" "< Cancel >" "$(b Install) +$(b Refresh) +$(b Settings)"
run_language de de_DE.UTF-8 "0 beenden" "<Abbrechen>" \
  "$(b Installieren) +$(b Aktualisieren) +$(b Einstellungen)"
run_language xa en_XA.UTF-8 "!!]" "!!]< <[!! Cancel" "$(x Install) +$(x Refresh) +$(x Settings)"

# LC_MESSAGES names a locale that was not made: the texts stay English, and
# the script's own characters are drawn, not "?".
TEST_LANG="C.UTF-8 LC_MESSAGES=fr_FR.UTF-8" start_monitor 100 30
ask uninstalled '!message Note' 'Größe: 3 Dateien'
check "a missing locale for the messages: the script's text whole" "yes" \
  "$(wait_screen 'Größe: 3 Dateien' 10 && echo yes || echo no)"
keys Enter
check "a missing locale for the messages: the answer" "OK" "$(answer uninstalled)"
"$tolsend" '!quit'
wait_exit 10 >/dev/null

for tag in de xa; do
  check "$tag: every answer as in English" "$(cat "$tmp/answers.en")" "$(cat "$tmp/answers.$tag")"
  if cmp -s "$tmp/record.en" "$tmp/record.$tag"; then
    echo "ok   $tag: the recording is the English run's, byte for byte"
  else
    echo "FAIL $tag: the recording differs from the English run's"
    diff "$tmp/record.en" "$tmp/record.$tag" | sed 's/^/     | /' | head -20
    failures=$((failures + 1))
  fi
done
check "en: the recording holds every page" "${#cases[@]}" "$(grep -c '^\[' "$tmp/record.en" || true)"

# --help: every entry (a line that starts with its left part) has its
# text on that line or on the next, and every paragraph (after an empty
# line or the synopsis) starts with a translated text.
unmarked_help() {
  LANG=en_XA.UTF-8 "$1" --help | awk '
    function start(s) { sub(/^ +/, "", s); return s ~ /^\[!! / }
    wait_text { wait_text = 0; if (!start($0)) print entry; next }
    /^Usage:|^       / { para = 1; next }
    /^$/ { para = 1; next }
    /^  [^ ]/ {
      entry = $0
      rest = $0; sub(/^  [^ ]+( [^ ]+)*/, "", rest)
      if (rest == "") wait_text = 1; else if (!start(rest)) print
      next
    }
    /^[^ ]/ { if (para && !start($0)) print; para = 0; next }'
}
for prog in tolvane tolsend; do
  check "$prog --help: every text translated under the pseudo-locale" "" "$(unmarked_help "$bin/$prog")"
  check "$prog --help: German" "yes" "$(LANG=de_DE.UTF-8 "$bin/$prog" --help | grep -q 'Umgebung:' && echo yes || echo no)"
done
finish
