#!/usr/bin/env bash
# A short tour of the sample installer, played as a user would: pages are
# asked for by the kit's scripts or with tolsend, and answered with
# keystrokes and clicks through xdotool on controls found by their
# accessible names. Each step checks that what it shows happened; a
# picture of each page (in colour) goes into the output folder. The pages
# that scripts ask for are shown again under a dark desktop theme. The
# tour ends with exit code 1, naming the step, when a step did not happen.
#
#   tools/tour.sh BUILD_DIR OUT_DIR
#
# Needs DISPLAY (tools/run.sh starts Xvfb for it) and TOLVANE_PROGRAM_DIR
# set to a copy of the kit, and TOLVANE_RUNTIME_DIR to a private folder.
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
  tol_click_named "page tab" "$1" || failed "no tab \"$1\""
  sleep 0.5
}
start_monitor() {
  cd "$kit"
  "$build/tolvane" "$@" 2>>"$out/.monitor-errors" & pid=$!
  tol_wait_window "$pid" || failed "no monitor window"
  sleep 1
}
stop_monitor() {
  "$build/tolsend" '!quit'
  wait "$pid" || true
  pid=""
}

tol_a11y_start
start_monitor

echo "Application page"
step "the catalogue fills the Application page"
need "no \"Tidy Files\" in the list" tol_showing "list item" "Tidy Files*"
shot application
step "picking Tidy Files shows its description"
tol_pick "Tidy Files" || failed "could not pick Tidy Files"
sleep 1
shot application-description
step "Install asks for the folder"
tol_key Return                    # Install the selected application
need "no Query page" tol_showing "push button" "Browse"
shot query-install-folder
tol_key alt+k                     # OK: the offered folder
step "Install asks to go on"
need "no OK/Cancel page" tol_showing "push button" "Cancel"
shot okcancel-install
tol_key alt+k                     # OK
step "Tidy Files is installed"
installed() { grep -q '^tidyfiles 1.3 ' "$kit/installed-apps.txt"; }
need "the install was not recorded" installed
sleep 1
shot application-installed

echo "Settings on a List page"
step "Settings opens the List page"
tol_click_named "push button" "Settings" || failed "no Settings button"
need "no List page" tol_showing "push button" "Close"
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
tol_key alt+c                     # Close
step "the List page closes"
list_gone() { [[ "$(/usr/bin/python3 "$TOL_A11Y" count "push button" "Close")" == 0 ]]; }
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
tol_click_named "push button" "Start" || failed "no Start button"
running() { tol_name label "Line: " | grep -Eq '^Line: .*[0-9]'; }
need "the Line text shows no step" running
shot sequence-running
step "the sequence finishes"
done_run() { [[ ! -e "$kit/context.dat" && ! -e "$kit/Pause.\$\$\$" ]]; }
tol_wait_for 90 done_run || failed "the run's markers are still there"
need "Start did not come back" tol_showing "push button" "Start"
sleep 1
shot sequence-finished

echo "Log page"
step "the Log page"
tab Log
need "no Save As button on the Log page" tol_showing "push button" "Save As"
shot log

echo "Help page"
step "the Help page"
tab Help
need "no Open button on the Help page" tol_showing "push button" "Open"
shot help

script_pages() { # SUFFIX
  local sfx="$1"
  step "Choice page$sfx"
  ask 'Next step' 'push button' 'OK' '!choice Next step' 'Which kind of install?' 'Typical' 'Typical' 'Custom' 'Minimal'
  shot "choice$sfx"
  tol_key alt+k                     # OK
  answered "Typical"

  step "Checklist page$sfx"
  ask 'Components' 'list' 'Choose the parts to install.' '!checklist Components' 'Choose the parts to install.' 'Standard Catalog' 'Program files' '!Samples' 'Manual'
  shot "checklist$sfx"
  tol_key alt+k                     # OK
  answered "Program files;Manual"

  step "Radiolist page$sfx"
  ask 'Language' 'list' 'Choose the language of the manual.' '!radiolist Language' 'Choose the language of the manual.' 'Standard Catalog' 'English' '!Deutsch' 'Suomi'
  shot "radiolist$sfx"
  tol_key alt+k                     # OK
  answered "Deutsch"

  step "Two Panel page$sfx"
  ask 'Extras' 'list item' 'Desktop icons' '!twopanel Extras' 'Double click to choose an item.' 'TourInfo.cmd' 'Desktop icons' '!Sample files' ';Documentation' 'Manual' 'Quick guide'
  sleep 1
  shot "twopanel$sfx"
  tol_key alt+k                     # OK
  answered "Desktop icons#!Sample files#;Documentation#Manual#Quick guide"

  step "Query page$sfx"
  ask 'Target' 'text' 'The folder for the extras:' '!query Target' '' 'The folder for the extras:' 'T'
  tol_type "/opt/extras"
  shot "query$sfx"
  tol_key Return
  answered "/opt/extras"

  step "Edit Path page$sfx"
  ask 'Search path' 'push button' 'Save' '!editpath Search path' '/usr/local/bin;/usr/bin;/bin' 'Edit the search path of the installed applications.'
  shot "editpath$sfx"
  tol_click_named "push button" "Save" || failed "no Save button"
  answered "/usr/local/bin;/usr/bin;/bin;"

  step "Message page$sfx"
  ask 'Tour' 'push button' 'OK' '!message Tour' 'That was every page of the display monitor.'
  shot "message$sfx"
  tol_key alt+k                     # OK
  answered "OK"
}

echo "Pages that scripts ask for"
script_pages ""
stop_monitor

echo "The same pages under a dark desktop theme"
GTK_THEME=Adwaita:dark start_monitor /n
script_pages "-dark"
stop_monitor
rm -f "$answer_file"
echo "The tour is complete."
