#!/usr/bin/env bash
# A user runs a sample sequence: the built monitor on a copy of the kit, on
# the X display the tests run in. The Sequence tab is clicked, the sequence
# picked in the list by typing its name, Start pressed with the keyboard;
# then the run must finish with its progress at the end, its markers gone,
# its work in the target folder, and its lines in the log that the Log page
# saves.
set -euo pipefail
bin="${TOLVANE_BINARY_DIR:?}"
src="${TOLVANE_SOURCE_DIR:?}"
source "$src/tests/support/e2e.sh"
source "$src/tools/desktop.sh"
: "${DISPLAY:?this test needs an X display}"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
cp -r "$src/kit" "$work/program"
prog="$(realpath "$work/program")"
export TOLVANE_RUNTIME_DIR="$work/run" TOLVANE_PROGRAM_DIR="$prog" TOLVANE_LOG_FILE="$work/run.log"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
unset QT_QPA_PLATFORM

# TOLVANE_KEEP_SHOTS=DIR keeps the screenshots taken on the way.
keep_shots() { [[ -z "${TOLVANE_KEEP_SHOTS:-}" ]] || cp "$work"/*.png "$TOLVANE_KEEP_SHOTS"/; }
fail() {
  echo "FAIL: $*"
  keep_shots
  exit 1
}
ok() { echo "ok: $*"; }
wait_for() { # wait_for SECONDS COMMAND...
  local n=$(( $1 * 10 )); shift
  for (( i = 0; i < n; i++ )); do "$@" && return 0; sleep 0.1; done
  return 1
}

# ---------------------------------------------------------------- the screen
# Gray values (0-255) of a row or a column of the last screenshot.
shot() { import -window "$wid" "$work/$1.png"; last="$work/$1.png"; }
row() { convert "$last" -crop "${w}x1+0+$1" +repage -colorspace gray -depth 8 txt:- |
        awk -F'[ ,:()]+' 'NR > 1 { print $(NF-1) }'; }
column() { convert "$last" -crop "1x${h}+$1+0" +repage -colorspace gray -depth 8 txt:- |
           awk -F'[ ,:()]+' 'NR > 1 { print $(NF-1) }'; }
# Whether a run of pixels of a column is drawn in the highlight colour (the
# ribbon's; everything else on the page is gray or black): blue well above
# red somewhere between the rows y1 and y2.
blue_in_column() { # blue_in_column X Y1 Y2
  convert "$last" -crop "1x$(( $3 - $2 ))+$1+$2" +repage -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 && $5 - $3 > 60 { found = 1 } END { exit !found }'
}
# Lines drawn in a row: the x of every pixel darker than the surface.
edges() { row "$1" | awk '$1 < 200 { print NR - 1 }'; }
# A click or key has been handled when the window shows something else
# than before it, and no longer changes.
picture_changed() { [[ "$(tol_picture "$wid")" != "$1" ]]; }
after() { # after COMMAND...: runs it, then waits for the window to show its effect
  local before
  before="$(tol_picture "$wid")"
  "$@"
  wait_for 10 picture_changed "$before" || true
  tol_quiet "$wid" || true
}

"$bin/tolvane" /n & pid=$!
wid=""
wait_for 20 bash -c 'xdotool search --onlyvisible --name "Tolvane Special Display Monitor" >/dev/null' ||
  fail "no monitor window"
wid="$(xdotool search --onlyvisible --name "Tolvane Special Display Monitor" | head -1)"
eval "$(xdotool getwindowgeometry --shell "$wid")"
w=$WIDTH h=$HEIGHT
# Started up: the endpoint serves and the main loop has handled what the
# start posted; the window has the keyboard and holds still.
tol_wait_endpoint "$work/run" "$pid" || fail "no endpoint"
tol_handled || fail "the monitor handles nothing"
xdotool windowfocus --sync "$wid" || true
wait_for 10 tol_has_focus "$wid" || true
tol_quiet "$wid" || true

# The tabs stand side by side at the top; their borders cross the row just
# under their top edge. Application comes first, then Sequence and Log.
shot start
mapfile -t tabs < <(edges 8)
(( ${#tabs[@]} >= 4 )) || fail "tab borders not found: ${tabs[*]}"
tab_mid() { echo $(( (tabs[$1] + tabs[$1 + 1]) / 2 )); }
after xdotool mousemove --window "$wid" "$(tab_mid 1)" 16 click 1

# The page: its frame's left and right borders cross the middle row, its
# bottom border the column at two thirds of the width.
shot sequence
mapfile -t frame < <(edges $(( h / 2 )))
left=${frame[0]}
right=$(row $(( h / 2 )) | awk -v w="$w" '$1 < 200 { x = NR - 1 } END { print x }')
bottom=$(column $(( w * 2 / 3 )) | awk '$1 < 200 { y = NR - 1 } END { print y }')
# The ribbon's row, near its right end: the ribbon is the only thing drawn
# there (the line above the last one, its ribbon about 40 to 80 pixels
# above the bottom; the list ends higher up).
ribbon_x=$(( right - 36 ))  # short of the handle at its end
ribbon_blue() { blue_in_column "$ribbon_x" $(( bottom - 100 )) $(( bottom - 10 )); }
ribbon_blue && fail "the ribbon is full before the run"
ok "page found: left $left, right $right, bottom $bottom; ribbon empty"

# The list fills the page from its top left down to the lines of the run.
# A click inside it, then the name typed, picks the sequence; Tab goes on
# to Start, the first button of the column beside the list.
after xdotool mousemove --window "$wid" $(( left + 60 )) 150 click 1
after xdotool type --delay 40 "Sample Viewer"
after xdotool key Tab
xdotool key space
wait_for 20 test -e "$prog/context.dat" || { shot nostart; fail "Start did not start the run"; }
ok "the run started: context.dat is there"
tol_quiet "$wid" || true
shot running

wait_for 60 bash -c "! test -e '$prog/context.dat'" || fail "the run did not finish"
ok "the run ended: context.dat is gone"
for marker in "Pause.\$\$\$" "Stop.\$\$\$"; do
  [[ ! -e "$prog/$marker" ]] || fail "$marker left behind"
done
ok "no marker left"
for f in viewer/doc/README.txt viewer/bin/viewer.sh viewer/etc/viewer.cfg viewer/installed.txt; do
  [[ -f "$prog/installed/$f" ]] || fail "installed/$f missing"
done
grep -qx "colour=blue" "$prog/installed/viewer/etc/viewer.cfg" || fail "viewer.cfg not copied"
ok "the viewer is installed"

ribbon_full() { shot finished && ribbon_blue; }
wait_for 10 ribbon_full || fail "the ribbon does not reach its end"
ok "progress at its end"

# The log, as the Log page saves it: its tab, Save As (Alt+A), a file name.
after xdotool mousemove --window "$wid" "$(tab_mid 2)" 16 click 1
xdotool key alt+a
dlg=""
save_dialog() { dlg="$(xdotool search --onlyvisible --name 'Save Log File As' 2>/dev/null | tail -1)" && [[ -n "$dlg" ]]; }
wait_for 20 save_dialog || { shot nodialog; fail "no Save As dialog"; }
xdotool windowfocus --sync "$dlg" || true
wait_for 10 tol_has_focus "$dlg" || true
tol_quiet "$dlg" || true
xdotool type --delay 20 "$work/saved-log.txt"
xdotool key Return
# Saved whole: its last line is there.
wait_for 10 grep -qF 'finished after 7 of 7 steps.' "$work/saved-log.txt" ||
  { shot savedlg; fail "the log was not saved"; }
tr -d '\r' < "$work/saved-log.txt" > "$work/log.txt"
for line in 'Sequence "Sample Viewer" started: 7 steps into '"$prog/installed." \
            "Step 3: unpacking archives/viewer.tar.gz into $prog/installed." \
            'The sample viewer is installed.' \
            'Sequence "Sample Viewer" finished after 7 of 7 steps.'; do
  grep -qxF "$line" "$work/log.txt" || { cat "$work/log.txt"; fail "log lacks: $line"; }
done
ok "the log holds the run's lines"

tol_quit_and_wait "$pid"
pid=""
[[ $tol_rc -eq 0 ]] || fail "exit code $tol_rc"
ok "monitor ended"
keep_shots
