#!/usr/bin/env bash
# A short tour of the sample installer, played as a user would: pages are
# asked for by the kit's scripts or with tolsend, and answered with
# keystrokes and clicks through xdotool. A picture of each page goes into
# the output folder.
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
trap '[[ -n "$apid" ]] && kill "$apid" 2>/dev/null; [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; true' EXIT
answer_file="$out/.answer"

n=0
shot() { # NAME
  n=$((n + 1))
  local f
  f="$(printf '%s/%02d-%s.png' "$out" "$n" "$1")"
  tol_shot "$f"
  echo "  $(basename "$f")"
}

# A page asked for by a script of the tour: tolsend waits for the answer in
# the background while the tour answers the page.
ask() { # FIELDS...
  "$build/tolsend" -w -t 30 "$@" > "$answer_file" &
  apid=$!
  sleep 1.5
}
answered() { # WHAT
  wait "$apid" || true
  apid=""
  echo "     $1 answered: $(cat "$answer_file")"
}

# Standing pages' tabs, from the left: Application, Sequence, Log, Help.
TOL_TABS=(49 137 202 246)
tab() { # INDEX
  tol_click "${TOL_TABS[$1]}" 17
  sleep 0.8
}

cd "$kit"
"$build/tolvane" 2>"$out/.monitor-errors" & pid=$!
tol_wait_window "$pid"
sleep 2.5

echo "Application page"
shot application
tol_click_du_top "${TOL_APP_FIRST_ITEM[@]}"
tol_type "Tidy"
sleep 1.5
shot application-description
tol_key Return                    # Install the selected application
sleep 2
shot query-install-folder
tol_key alt+k                     # OK: the offered folder
sleep 2
shot okcancel-install
tol_key alt+k                     # OK
installed() { grep -q '^tidyfiles 1.3 ' "$kit/installed-apps.txt"; }
tol_wait_for 30 installed || echo "     (the install did not finish)"
sleep 1
shot application-installed

echo "Settings on a List page"
tol_click_du "${TOL_APP_SETTINGS[@]}"
sleep 2
shot list-settings
tol_click_du_top 24 14            # first setting
tol_key Down                      # the next one: Web applications
sleep 1.5
tol_key Return                    # Change: hide them
sleep 2.5
shot list-setting-changed
tol_key alt+c                     # Close
sleep 1
tab 0
sleep 1
shot application-filtered

echo "Sequence page"
tab 1
shot sequence
tol_click_du 30 141               # first sequence
sleep 0.5
tol_click_du 157 137              # Start
sleep 2.5
shot sequence-running
done_run() { [[ ! -e "$kit/context.dat" ]]; }
tol_wait_for 60 done_run || echo "     (the sequence did not finish)"
sleep 1
shot sequence-finished

echo "Log page"
tab 2
shot log

echo "Help page"
tab 3
shot help

echo "Pages that scripts ask for"
ask '!choice Next step' 'Which kind of install?' 'Typical' 'Typical' 'Custom' 'Minimal'
shot choice
tol_key alt+k                     # OK
answered "choice"

ask '!checklist Components' 'Choose the parts to install.' 'Standard Catalog' 'Program files' '!Samples' 'Manual'
shot checklist
tol_key alt+k                     # OK
answered "checklist"

ask '!radiolist Language' 'Choose the language of the manual.' 'Standard Catalog' 'English' '!Deutsch' 'Suomi'
shot radiolist
tol_key alt+k                     # OK
answered "radiolist"

ask '!twopanel Extras' 'Double click to choose an item.' 'TourInfo.cmd' 'Desktop icons' '!Sample files' ';Documentation' 'Manual' 'Quick guide'
sleep 1
shot twopanel
tol_key alt+k                     # OK
answered "two panel"

ask '!editpath Search path' '/usr/local/bin;/usr/bin;/bin' 'Edit the search path of the installed applications.'
shot editpath
tol_click_du 228 23               # Save
answered "edit path"

ask '!message Tour' 'That was every page of the display monitor.'
shot message
tol_key alt+k                     # OK
answered "message"

"$build/tolsend" '!quit'
wait "$pid" || true
pid=""
rm -f "$answer_file"
