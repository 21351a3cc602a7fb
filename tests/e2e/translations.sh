#!/usr/bin/env bash
# The desktop window in the user's language, on the X display, its controls
# found as a screen reader finds them. The monitor runs under English
# (C.UTF-8), German (de_DE.UTF-8), the pseudo-locale (en_XA.UTF-8: every
# own text longer and between "[!! " and " !!]") and the right-to-left
# pseudo-translation (ar_EG.UTF-8), the locales made for this test with
# localedef. Each kind of page is asked for and answered with the same
# keys in each language:
# - under German the OK/Cancel page has a button "Abbrechen", and Escape
#   answers Cancel;
# - every answer, and what tolsend --pending says of each page (its kind,
#   title, text and answers), is byte for byte the English run's;
# - under the pseudo-locale the OK/Cancel page's buttons are translated,
#   and under right to left its layout is mirrored: Cancel left of OK,
#   nothing overlapping, no text cut.
set -euo pipefail

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
tol_desktop_session "$0" "$@"
tolsend="$bin/tolsend"

tmp="$(mktemp -d)"
monitor_pid=""
trap 'tol_quit_monitor "$monitor_pid"; tol_a11y_stop; rm -rf "$tmp"' EXIT
tol_private_dirs "$tmp"
unset QT_QPA_PLATFORM
export LOCPATH="$tmp/locale"
mkdir -p "$LOCPATH"
for l in de_DE:de_DE en_US:en_XA ar_EG:ar_EG; do
  localedef -i "${l%%:*}" -f UTF-8 "$LOCPATH/${l#*:}.UTF-8" >/dev/null 2>&1 || true
  [[ -d "$LOCPATH/${l#*:}.UTF-8" ]] || { echo "FAIL: localedef could not make ${l#*:}.UTF-8"; exit 1; }
done
tol_a11y_start
a11y() { /usr/bin/python3 "$src/tools/a11y.py" "$@"; }

# A row: name | request (fields separated by "^") | keys | the English answer.
# (Every kind of page, with its keys, is the terminal's test of the same.)
cases=(
  "okcancel, Return|!okcancel Question^Proceed?|Return|OK"
  "okcancel, Escape|!okcancel Question^Proceed?|Escape|Cancel"
  "message|!message Note^The disk is ready.|Return|OK"
  "query|!query Name^old^Your name?^Text|Return|old"
  "choice|!choice Setup^How?^Custom^Typical^Custom|Return|Custom"
)
# The page of that kind and title waits for an answer; none waits.
pending_has() { "$tolsend" --pending | grep -q "^[0-9]*"$'\t'"$1"$'\t'"$2\$"; }
none_pending() { [[ -z "$("$tolsend" --pending)" ]]; }

run_language() { # TAG LANG: every case under LANG; the answers to $tmp/answers.TAG,
                 # the pending pages to $tmp/pending.TAG
  local tag="$1" lang="$2" row name request keyseq expected got win n=0 title kind
  local -a fields
  (cd "$tmp" && LANG="$lang" exec "$bin/tolvane" /n >"$tmp/monitor.$tag.log" 2>&1) &
  monitor_pid=$!
  tol_wait_endpoint "$TOLVANE_RUNTIME_DIR" "$monitor_pid" || { echo "FAIL $tag: no endpoint"; exit 1; }
  win=""
  for _ in $(seq 150); do
    win="$(xdotool search --all --onlyvisible --pid "$monitor_pid" --name 'Tolvane' 2>/dev/null | tail -1 || true)"
    [[ -n "$win" ]] && break
    sleep 0.2
  done
  [[ -n "$win" ]] || { echo "FAIL $tag: no window"; exit 1; }
  : >"$tmp/answers.$tag"
  for row in "${cases[@]}"; do
    IFS='|' read -r name request keyseq expected <<<"$row"
    IFS='^' read -r -a fields <<<"$request"
    title="${fields[0]#* }" kind="${fields[0]%% *}"
    kind="${kind#!}"
    n=$((n + 1))
    ("$tolsend" -w -t 60 "${fields[@]}" >"$tmp/$tag$n.answer" 2>&1; echo $? >"$tmp/$tag$n.rc") &
    tol_wait_for 20 pending_has "$kind" "$title" ||
      tol_check "$tag: $name: the page opens" "shown" "not shown"
    "$tolsend" --pending | cut -f2- >>"$tmp/pending.$tag"
    if [[ "$name" == okcancel* ]]; then
      check_okcancel "$tag"
    fi
    xdotool windowfocus --sync "$win"
    sleep 0.2
    # shellcheck disable=SC2086
    xdotool key $keyseq
    tol_wait_for 30 test -e "$tmp/$tag$n.rc" || true
    got="$(cat "$tmp/$tag$n.answer")"
    printf '%s = [%s]\n' "$name" "$got" >>"$tmp/answers.$tag"
    [[ "$tag" == en ]] && tol_check "$tag: $name" "$expected" "$got"
    tol_wait_for 10 none_pending || true
  done
  tol_quit_and_wait "$monitor_pid"
  monitor_pid=""
  tol_check "$tag: !quit ends the monitor with 0" "0" "$tol_rc"
}

# What each language's OK/Cancel page must show.
x_of() { a11y point "push button" "$1" | cut -d' ' -f1; }
check_okcancel() { # TAG
  case "$1" in
    en) tol_check "en: the Cancel button" "1" "$(a11y count "push button" "Cancel")" ;;
    de)
      tol_check "de: the Cancel button reads Abbrechen" "1" "$(a11y count "push button" "Abbrechen")"
      tol_check "de: no button reads Cancel" "0" "$(a11y count "push button" "Cancel" || true)"
      ;;
    xa)
      tol_check "xa: both buttons translated" "2" "$(a11y count "push button" "[!! *")"
      tol_check "xa: the page's texts whole, nothing overlapping" "" "$(a11y layout 2>&1 || echo "the layout check did not run")"
      ;;
    ar)
      local xOk xCancel
      # Each text is a right-to-left run (embedding and pop marks around it).
      xOk="$(x_of $'\u202bOK\u202c')" xCancel="$(x_of $'\u202bCancel\u202c')"
      tol_check "ar: mirrored, Cancel left of OK" "yes" "$([[ -n "$xOk" && -n "$xCancel" && $xCancel -lt $xOk ]] && echo yes || echo no)"
      tol_check "ar: the page's texts whole, nothing overlapping" "" "$(a11y layout 2>&1 || echo "the layout check did not run")"
      ;;
  esac
}

run_language en C.UTF-8
run_language de de_DE.UTF-8
run_language xa en_XA.UTF-8
run_language ar ar_EG.UTF-8
for tag in de xa ar; do
  tol_check "$tag: every answer as in English" "$(cat "$tmp/answers.en")" "$(cat "$tmp/answers.$tag")"
  tol_check "$tag: the pages as tolsend --pending lists them, as in English" \
    "$(cat "$tmp/pending.en")" "$(cat "$tmp/pending.$tag")"
done
if ((tol_failures)); then
  echo "$tol_failures check(s) failed"
  exit 1
fi
echo "all checks passed"
