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
# - under the pseudo-locale, every text of the --help of tolvane, tolsend
#   and WpLocate is translated (carries the markers), and so is every line
#   that a usage error, an answers file's problem or the client's error
#   writes: what is left of them once the marked texts are taken out is
#   only the program's name, a file and line, blanks and brackets;
# - under German, those lines read German.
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

# What is left of the output once every marked text (innermost first, as
# a translated text may hold another one) is taken out, but the programs'
# names and "FILE:LINE:", blanks and brackets; empty output is no proof.
unmarked_said() {
  perl -e '
    local $/;
    $_ = <STDIN> // "";
    if (index($_, "[!! ") < 0) { s/\s+\z//; print "no marked text in: $_\n"; exit }
    1 while s/\[!! (?:(?!\[!! ).)*? !!\]//gs;
    for my $line (split /\n/) {
      $line =~ s/^((tolvane|tolsend|WpLocate): )?([^ ]+?(:[0-9]+)?: )?//;
      print "$line\n" if $line =~ /[^ ()]/;
    }'
}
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
    # A second page of the kind is refused, with the monitor's reason as
    # the user's language has it.
    if [[ "$name" == "okcancel, Enter" ]]; then
      { LANG="$lang" "$tolsend" -w -t 10 '!okcancel Again' 'Twice?' 2>&1 >/dev/null; echo "status $?"; } \
        >"$tmp/refused.$tag" || true
    fi
    # shellcheck disable=SC2086
    press $keyseq
    got="$(answer "$tag$n")"
    printf '%s = [%s]\n' "$name" "$got" >>"$tmp/answers.$tag"
    [[ "$tag" == en ]] && check "$tag: $name" "$expected" "${got//$'\n'/\\n}"
    wait_gone "$shows" 5 || true
  done
  { LANG="$lang" "$tolsend" --answer 999 x 2>&1; echo "status $?"; } >>"$tmp/refused.$tag" || true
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

# The refusals: English on the endpoint, as the user's language has them
# on the client's standard error.
check "en: the refusals" "tolsend: refused: a message page is already open
status 5
tolsend: no page waits for an answer with the id 999
status 10" "$(cat "$tmp/refused.en")"
check "de: the refusals" "tolsend: abgelehnt: eine message-Seite ist bereits offen
status 5
tolsend: keine Seite mit der ID 999 wartet auf eine Antwort
status 10" "$(cat "$tmp/refused.de")"
check "xa: the refusals, every line translated" "" "$(grep -v '^status' "$tmp/refused.xa" | unmarked_said)"

# --help: every entry (a line that starts with its left part) has its
# text on that line or on the next, and every paragraph (after an empty
# line or the synopsis) starts with a translated text.
unmarked_help() {
  LANG=en_XA.UTF-8 "$1" --help | awk '
    function start(s) { sub(/^ +/, "", s); return s ~ /^\[!! / }
    wait_text { wait_text = 0; if (!start($0)) print entry; next }
    NR == 1 { if (!start($0)) print "the synopsis: " $0; para = 1; next }
    /^       / { para = 1; next }
    /^$/ { para = 1; next }
    /^  [^ ]/ {
      entry = $0
      rest = $0; sub(/^  [^ ]+( [^ ]+)*/, "", rest)
      if (rest == "") wait_text = 1; else if (!start(rest)) print
      next
    }
    /^[^ ]/ { if (para && !start($0)) print; para = 0; next }'
}
for prog in tolvane tolsend WpLocate; do
  check "$prog --help: every text translated under the pseudo-locale" "" "$(unmarked_help "$bin/$prog")"
  check "$prog --help: German" "yes" "$(LANG=de_DE.UTF-8 "$bin/$prog" --help | grep -q 'Umgebung:' && echo yes || echo no)"
done

# The lines a person reads when a command line is wrong, an answers file
# cannot be used or no monitor answers. A row: name | exit status | the
# command (words separated by "^"); the program writes them on standard
# error, or for --check-answers and WpLocate without an argument, on
# standard output.
mkdir -m 700 "$tmp/nomonitor"
printf '[query]\ntitle = Name\nanswer = x\n[nosuchkind]\nkey value\n[okcancel]\ntitle = Go\nanswer = Maybe\n' \
  >"$tmp/broken.ini"
said_rows=(
  "tolvane, an unknown option|2|$bin/tolvane^--bogus"
  "tolvane, a value forgotten|2|$bin/tolvane^--answers^--sequence^Viewer"
  "tolvane, an answers file's problems|2|$bin/tolvane^--headless^--answers^$tmp/broken.ini"
  "tolvane --check-answers|2|$bin/tolvane^--check-answers^$tmp/broken.ini"
  "tolvane, an answers file that is a directory|2|$bin/tolvane^--check-answers^$tmp"
  "tolsend, an unknown option|2|$bin/tolsend^-x"
  "tolsend, nothing to send|2|$bin/tolsend"
  "tolsend, no monitor|1|env^TOLVANE_RUNTIME_DIR=$tmp/nomonitor^$bin/tolsend^-w^!okcancel Go^Sure?"
  "WpLocate, an unknown option|2|$bin/WpLocate^--bogus"
  "WpLocate, no argument|2|$bin/WpLocate"
)
run_said() { # LANG COMMAND...: prints what the command wrote, then its status
  local rc=0 out
  out="$(LANG="$1" "${@:2}" 2>&1)" || rc=$?
  printf '%s\n%s\n' "$out" "$rc"
}
for row in "${said_rows[@]}"; do
  IFS='|' read -r name status words <<<"$row"
  IFS='^' read -r -a cmd <<<"$words"
  said="$(run_said en_XA.UTF-8 "${cmd[@]}")"
  check "$name: exit status" "$status" "$(tail -1 <<<"$said")"
  check "$name: every line translated under the pseudo-locale" "" \
    "$(sed '$d' <<<"$said" | unmarked_said)"
done

# German: the same lines read German, their arguments as given (a row's
# pattern is one of the shell's, "?" for a bracket).
german_rows=(
  "tolvane, an unknown option|*unbekannte Option --bogus*Aufruf: tolvane * ?tolvane --help listet die Optionen?|$bin/tolvane^--bogus"
  "tolvane, a value forgotten|*--answers braucht einen Wert (FILE), nicht die Option --sequence*|$bin/tolvane^--answers^--sequence^Viewer"
  "tolvane --check-answers|*broken.ini:4: unbekannte Seitenart „nosuchkind“*broken.ini:6: ?okcancel? „Go“: die Seite antwortet OK oder Cancel, nicht „Maybe“|$bin/tolvane^--check-answers^$tmp/broken.ini"
  "tolsend, no monitor|tolsend: für dieses Laufzeitverzeichnis läuft kein Anzeigemonitor ?*?|env^TOLVANE_RUNTIME_DIR=$tmp/nomonitor^$bin/tolsend^hello"
  "WpLocate, no argument|Aufruf: WpLocate <Objekt-ID>*|$bin/WpLocate"
)
for row in "${german_rows[@]}"; do
  IFS='|' read -r name pattern words <<<"$row"
  IFS='^' read -r -a cmd <<<"$words"
  said="$(run_said de_DE.UTF-8 "${cmd[@]}" | sed '$d')"
  # shellcheck disable=SC2053  # the pattern is one
  check "$name: German" "yes" "$([[ "$said" == $pattern ]] && echo yes || echo "no: $said")"
done
finish
