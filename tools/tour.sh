#!/usr/bin/env bash
# A short tour of the sample installer, played as a user would: pages are
# asked for by the kit's scripts or with tolsend, and answered with
# keystrokes and clicks through xdotool on controls found by their
# accessible names. Each step checks that what it shows happened; a
# picture of each page (in colour) goes into the output folder. The pages
# that scripts ask for are shown again under a dark desktop theme, and the
# standing pages and those that scripts ask for once more under the
# pseudo-locale (en_XA: every own text of the monitor longer, between
# "[!! " and " !!]"; pictures named *-xa.png), where an own text that is
# cut or elided is a fault. The tour ends with exit code 1, naming the
# step, when a step did not happen.
#
#   tools/tour.sh BUILD_DIR OUT_DIR
#
# Needs DISPLAY (tools/run.sh starts Xvfb for it) and TOLVANE_PROGRAM_DIR
# set to a copy of the kit, and TOLVANE_RUNTIME_DIR to a private folder.
#
# The monitor runs in the caller's locale (LC_ALL, else LC_MESSAGES, else
# LANG), or with TOL_TOUR_LANG=LOCALE ("de_DE.UTF-8") in that one, and the
# tour finds its controls by the names they have there: the monitor's own
# texts through its catalogue in translations/, the scripts' texts as they
# are. A locale the system does not have is made with localedef (Debian's
# locales) under a private LOCPATH in BUILD_DIR/tour-locale. When the
# tour's locale is the pseudo-locale itself, the whole tour is held to it
# and the last pass is left out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:?build folder}" && pwd)"
out="$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)"
kit="${TOLVANE_PROGRAM_DIR:?}"
: "${TOLVANE_RUNTIME_DIR:?}"
source "$root/tools/desktop.sh"
tol_desktop_prereqs tour || exit 1
tol_a11y_session "$0" "$@"

# The tour keeps its window position, desktop objects and installs to itself.
home="$build/tour-home"
rm -rf "$home"
mkdir -p "$home/Desktop"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_DESKTOP_DIR="$home/Desktop"
unset QT_QPA_PLATFORM

# A second between the steps of a sequence, so that a run can be seen.
if [[ -f "$kit/settings.dat" ]]; then sed -i 's/^delay=.*/delay=1/' "$kit/settings.dat"; fi

# The Two Panel page's descriptions come from a script it names.
cat > "$kit/TourInfo.cmd" <<'REXX'
/* TourInfo.cmd: describes an item of the tour's Two Panel page. */
call TolSend '!tpcallback' arg(1) 'is an extra of the tour; a double click switches it on or off.'
REXX

pid=""
apid=""
trap '[[ -n "$apid" ]] && kill "$apid" 2>/dev/null; [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; tol_a11y_stop; true' EXIT
answer_file="$out/.answer"

step_name=""
failed() { # WHAT
  echo "tour: step \"$step_name\" failed: $1" >&2
  tol_a11y_errors >&2
  [[ -n "$tol_wid" ]] && import -window root "PNG24:$out/failed-step.png" 2>/dev/null
  exit 1
}
step() { step_name="$1"; echo "  - $1"; }
need() { # WHAT COMMAND...: the step failed unless COMMAND succeeds within 20 s
  local what="$1"
  shift
  tol_wait_for 20 "$@" >/dev/null || failed "$what"
}

# The locale the monitor of a pass runs in, and what it is started with
# for it (when the tour chose the locale: no LC_ALL or LC_MESSAGES of the
# caller's in its way, and a private LOCPATH when the system lacks it).
pseudo_locale="en_XA.UTF-8"
pass_locale=""
pass_env=()
locale_dir="$build/tour-locale"
use_locale() { # LOCALE, or "" for the caller's
  pass_env=()
  if [[ -z "$1" ]]; then
    pass_locale="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}"
    return
  fi
  pass_locale="$1"
  pass_env=(-u LC_ALL -u LC_MESSAGES "LANG=$1")
  [[ "$1" == C || "$1" == C.* || "$1" == POSIX ]] && return
  if [[ -z "$(LC_ALL="$1" locale 2>&1 >/dev/null)" ]]; then return; fi
  local name="${1%%[.@]*}" charset="UTF-8" source
  [[ "$1" == *.* ]] && charset="${1#*.}" && charset="${charset%%@*}"
  # A pseudo-locale is English that no system has.
  source="$name"
  [[ -f "/usr/share/i18n/locales/$source" ]] || source="en_US"
  if [[ ! -f "$locale_dir/$1/LC_CTYPE" ]]; then
    mkdir -p "$locale_dir"
    localedef -i "$source" -f "$charset" "$locale_dir/$1" >/dev/null 2>&1 || true
    [[ -f "$locale_dir/$1/LC_CTYPE" ]] ||
      failed "localedef could not make the locale $1 (Debian package locales; tools/deps.sh --run installs it)"
  fi
  pass_env+=("LOCPATH=$locale_dir")
}

# The monitor's own texts that the tour looks for or presses, by a name of
# the tour's, each with its context and its text in the sources (a "~"
# before the mnemonic letter): own NAME is the control's name in the pass's
# locale, press NAME presses it by its mnemonic there.
own_sources=(
  "Application|Tab|Application" "Sequence|Tab|Sequence" "Log|Tab|Log" "Help|Tab|Help"
  "OK||O~K" "Cancel||~Cancel" "Browse|dlg300|~Browse" "Settings|dlg729|Settings"
  "Close|dlg600|~Close" "Start|dlg700|Start" "Save As|dlg200|Save ~As" "Open|dlg250|~Open"
  "Save|dlg720|Save"
)
declare -A own_name own_key
own_locale="-"
own_texts() { # the names and keys for the pass's locale
  local entry name context text
  [[ "$own_locale" == "$pass_locale" ]] && return
  own_locale="$pass_locale"
  own_name=() own_key=()
  for entry in "${own_sources[@]}"; do
    IFS='|' read -r name context text <<<"$entry"
    own_name[$name]="$(TOL_A11Y_LANG="$pass_locale" /usr/bin/python3 "$TOL_A11Y" tr "$text" ${context:+"$context"} 2>&1)" ||
      failed "no name for the own text \"$text\": ${own_name[$name]}"
    if [[ "$text" == *"~"* ]]; then
      own_key[$name]="$(TOL_A11Y_LANG="$pass_locale" /usr/bin/python3 "$TOL_A11Y" key "$text" ${context:+"$context"} 2>&1)" ||
        failed "no key for the own text \"$text\": ${own_key[$name]}"
    fi
  done
}
own() { echo "${own_name[$1]:?own text unknown to the tour: $1}"; }
press() { tol_key "${own_key[$1]:?own text without a key: $1}"; }

n=0
shot() { # NAME
  n=$((n + 1))
  local f
  f="$(printf '%s/%02d-%s.png' "$out" "$n" "$1")"
  tol_shot "$f"
  echo "    $(basename "$f")"
  # What the picture shows, checked as a screen reader sees it.
  local faults
  faults="$(/usr/bin/python3 "$TOL_A11Y" layout 2>&1)" || failed "the page's layout in $(basename "$f"): $faults"
}

# A page asked for by a script of the tour: tolsend waits for the answer in
# the background while the tour answers the page, which must be on top
# (its tab and its first control showing).
ask() { # TAB CONTROL-ROLE CONTROL-NAME FIELDS...
  local tab="$1" role="$2" name="$3"
  shift 3
  rm -f "$answer_file"
  "$build/tolsend" -w -t 30 "$@" > "$answer_file" &
  apid=$!
  need "the page \"$tab\" did not come" tol_showing "page tab" "$tab"
  need "the page \"$tab\" shows no $role \"$name\"" tol_showing "$role" "$name"
  sleep 0.5
}
answered() { # EXPECTED
  wait "$apid" || true
  apid=""
  local got
  got="$(cat "$answer_file" 2>/dev/null || true)"
  [[ "$got" == "$1" ]] || failed "the answer was \"$got\", not \"$1\""
  echo "    answered: $got"
}
tab() { # NAME
  tol_click_named "page tab" "$(own "$1")" || failed "no tab \"$(own "$1")\""
  sleep 0.5
}
start_monitor() { # [LOCALE [OPTION...]]: LOCALE "" for the caller's
  use_locale "${1:-}"
  own_texts
  shift || true
  cd "$kit"
  env "${pass_env[@]}" "$build/tolvane" "$@" 2>>"$out/.monitor-errors" & pid=$!
  tol_wait_window "$pid" || failed "no monitor window"
  sleep 1
}
stop_monitor() {
  "$build/tolsend" '!quit'
  wait "$pid" || true
  pid=""
}
list_gone() { [[ "$(/usr/bin/python3 "$TOL_A11Y" count "push button" "$(own Close)")" == 0 ]]; }

# Install asks for the folder, and whether to go on: the OK/Cancel page is
# left open.
install_pages() { # SUFFIX
  step "Install asks for the folder$1"
  tol_key Return                    # Install the selected application
  need "no Query page" tol_showing "push button" "$(own Browse)"
  shot "query-install-folder$1"
  press OK                          # the offered folder
  step "Install asks to go on$1"
  need "no OK/Cancel page" tol_showing "push button" "$(own Cancel)"
  shot "okcancel-install$1"
}

tour_locale="${TOL_TOUR_LANG:-}"
tol_a11y_start
start_monitor "$tour_locale"

echo "Application page"
step "the catalogue fills the Application page"
need "no \"Tidy Files\" in the list" tol_showing "list item" "Tidy Files*"
shot application
step "picking Tidy Files shows its description"
tol_pick "Tidy Files" || failed "could not pick Tidy Files"
sleep 1
shot application-description
install_pages ""
press OK
step "Tidy Files is installed"
installed() { grep -q '^tidyfiles 1.3 ' "$kit/installed-apps.txt"; }
need "the install was not recorded" installed
sleep 1
shot application-installed

echo "Settings on a List page"
step "Settings opens the List page"
tol_click_named "push button" "$(own Settings)" || failed "no Settings button"
need "no List page" tol_showing "push button" "$(own Close)"
sleep 0.5
shot list-settings
step "a setting is changed"
first_setting="$(tol_name "list item" "")" || failed "no settings listed"
tol_pick "$first_setting" || failed "could not pick \"$first_setting\""
tol_key Down                      # the next one: Web applications
sleep 0.5
tol_key Return                    # Change: hide them
sleep 2
shot list-setting-changed
press Close
step "the List page closes"
need "the List page is still there" list_gone
tab Application
shot application-filtered

echo "Sequence page"
step "the Sequence page lists the sample sequences"
tab Sequence
need "no \"Sample Viewer\" sequence" tol_showing "list item" "Sample Viewer"
shot sequence
step "a sequence runs"
tol_pick "Sample Viewer" || failed "could not pick the sequence"
sleep 0.3
tol_click_named "push button" "$(own Start)" || failed "no Start button"
running() { tol_name label "Line: " | grep -Eq '^Line: .*[0-9]'; }
need "the Line text shows no step" running
shot sequence-running
step "the sequence finishes"
done_run() { [[ ! -e "$kit/context.dat" && ! -e "$kit/Pause.\$\$\$" ]]; }
tol_wait_for 90 done_run || failed "the run's markers are still there"
need "Start did not come back" tol_showing "push button" "$(own Start)"
sleep 1
shot sequence-finished

standing_pages() { # SUFFIX: the Log and Help pages
  step "the Log page$1"
  tab Log
  need "no Save As button on the Log page" tol_showing "push button" "$(own "Save As")"
  shot "log$1"
  step "the Help page$1"
  tab Help
  need "no Open button on the Help page" tol_showing "push button" "$(own Open)"
  shot "help$1"
}
echo "Log and Help pages"
standing_pages ""

script_pages() { # SUFFIX
  local sfx="$1"
  step "Choice page$sfx"
  ask 'Next step' 'push button' "$(own OK)" '!choice Next step' 'Which kind of install?' 'Typical' 'Typical' 'Custom' 'Minimal'
  shot "choice$sfx"
  press OK
  answered "Typical"

  step "Checklist page$sfx"
  ask 'Components' 'list' 'Choose the parts to install.' '!checklist Components' 'Choose the parts to install.' 'Standard Catalog' 'Program files' '!Samples' 'Manual'
  shot "checklist$sfx"
  press OK
  answered "Program files;Manual"

  step "Radiolist page$sfx"
  ask 'Language' 'list' 'Choose the language of the manual.' '!radiolist Language' 'Choose the language of the manual.' 'Standard Catalog' 'English' '!Deutsch' 'Suomi'
  shot "radiolist$sfx"
  press OK
  answered "Deutsch"

  step "Two Panel page$sfx"
  ask 'Extras' 'list item' 'Desktop icons' '!twopanel Extras' 'Double click to choose an item.' 'TourInfo.cmd' 'Desktop icons' '!Sample files' ';Documentation' 'Manual' 'Quick guide'
  sleep 1
  shot "twopanel$sfx"
  press OK
  answered "Desktop icons#!Sample files#;Documentation#Manual#Quick guide"

  step "Query page$sfx"
  ask 'Target' 'text' 'The folder for the extras:' '!query Target' '' 'The folder for the extras:' 'T'
  tol_type "/opt/extras"
  shot "query$sfx"
  tol_key Return
  answered "/opt/extras"

  step "Edit Path page$sfx"
  ask 'Search path' 'push button' "$(own Save)" '!editpath Search path' '/usr/local/bin;/usr/bin;/bin' 'Edit the search path of the installed applications.'
  shot "editpath$sfx"
  tol_click_named "push button" "$(own Save)" || failed "no Save button"
  answered "/usr/local/bin;/usr/bin;/bin;"

  step "Message page$sfx"
  ask 'Tour' 'push button' "$(own OK)" '!message Tour' 'That was every page of the display monitor.'
  shot "message$sfx"
  press OK
  answered "OK"
}

echo "Pages that scripts ask for"
script_pages ""
stop_monitor

echo "The same pages under a dark desktop theme"
GTK_THEME=Adwaita:dark start_monitor "$tour_locale" /n
script_pages "-dark"
stop_monitor

use_locale "$tour_locale"
if [[ "${pass_locale%%[.@]*}" != "${pseudo_locale%%.*}" ]]; then
  echo "The pages under the pseudo-locale, every own text whole"
  [[ -f "$build/translations/tolvane_en_XA.qm" ]] ||
    failed "no pseudo-translation in $build/translations (the target tolvane-translations builds it)"
  start_monitor "$pseudo_locale"
  step "the Application page-xa"
  need "no \"Tidy Files\" in the list" tol_showing "list item" "Tidy Files*"
  tol_pick "Tidy Files" || failed "could not pick Tidy Files"
  sleep 1
  shot application-xa
  install_pages "-xa"
  tol_key Escape                    # Cancel: it stays installed as it was
  step "the install is cancelled-xa"
  okcancel_gone() { [[ "$(/usr/bin/python3 "$TOL_A11Y" count "push button" "$(own Cancel)")" == 0 ]]; }
  need "the OK/Cancel page is still there" okcancel_gone
  step "the List page-xa"
  tol_click_named "push button" "$(own Settings)" || failed "no Settings button"
  need "no List page" tol_showing "push button" "$(own Close)"
  sleep 0.5
  shot list-settings-xa
  press Close
  need "the List page is still there" list_gone
  step "the Sequence page-xa"
  tab Sequence
  need "no \"Sample Viewer\" sequence" tol_showing "list item" "Sample Viewer"
  shot sequence-xa
  standing_pages "-xa"
  script_pages "-xa"
  stop_monitor
fi
rm -f "$answer_file"
echo "The tour is complete."
