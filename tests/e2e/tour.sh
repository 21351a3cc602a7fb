#!/usr/bin/env bash
# The tour of tools/run.sh, on a copy of the kit: every step must happen
# (the tour checks each one and fails naming it: under the pseudo-locale,
# an own text of the monitor cut or elided on any page is a failed step),
# and every picture must be a colour PNG of the monitor's window. That
# check is shown to find what it looks for: in a window too narrow for the
# pseudo-locale's texts, it names the elided tabs and boxes.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
tol_desktop_session "$0" "$@"
work="$(mktemp -d)"
monitor_pid=""
trap 'tol_quit_monitor "$monitor_pid"; tol_a11y_stop; rm -rf "$work"' EXIT
mkdir -p "$work/kit" "$work/out"
mkdir -m 700 "$work/run"
export TOLVANE_RUNTIME_DIR="$work/run"
cp -R "$src/kit/." "$work/kit/"
TOLVANE_PROGRAM_DIR="$work/kit" "$src/tools/tour.sh" "$bin" "$work/out" 2> >(grep -v 'dbus-daemon' >&2)
n=0
for f in "$work/out"/*.png; do
  file "$f" | grep -q 'PNG image data, .*8-bit/color RGB' || { echo "FAIL: $(basename "$f") is not a colour PNG"; exit 1; }
  n=$((n + 1))
done
(( n >= 39 )) || { echo "FAIL: only $n pictures"; exit 1; }
# The standing pages and those that scripts ask for, under the pseudo-locale.
xa="$(find "$work/out" -name '*-xa.png' | wc -l)"
(( xa >= 14 )) || { echo "FAIL: only $xa pictures under the pseudo-locale"; exit 1; }
# The running and the finished Sequence page differ from the idle one
# (of the first pass: the pseudo-locale's is idle).
sums="$(md5sum "$work/out"/*-sequence.png "$work/out"/*-sequence-running.png \
  "$work/out"/*-sequence-finished.png | cut -d' ' -f1 | sort -u | wc -l)"
(( sums == 3 )) || { echo "FAIL: the Sequence pictures are not three different ones"; exit 1; }

# The same monitor in a narrow window: the layout check of the pseudo-locale
# must fail, naming an elided tab and an elided check box.
tol_a11y_start
(cd "$work/kit" && HOME="$bin/tour-home" TOLVANE_PROGRAM_DIR="$work/kit" \
  LOCPATH="$bin/tour-locale" LANG=en_XA.UTF-8 exec env -u LC_ALL -u LC_MESSAGES "$bin/tolvane" /n) \
  2>/dev/null &
monitor_pid=$!
tol_wait_window "$monitor_pid" || { echo "FAIL: no window under the pseudo-locale"; exit 1; }
xdotool windowsize "$tol_wid" 430 520
faults=""
narrow_faults() {
  faults="$(/usr/bin/python3 "$src/tools/a11y.py" layout 2>&1)" && return 1
  grep -q '^page tab "\[!! .* shows its own text elided$' <<<"$faults" &&
    grep -q '^check box "\[!! .* shows its own text elided$' <<<"$faults"
}
tol_wait_for 20 narrow_faults || { echo "FAIL: the narrow window's elided texts went unseen: [$faults]"; exit 1; }
tol_quit_monitor "$monitor_pid"
monitor_pid=""
echo "ok: the tour passed with $n colour pictures, $xa of them under the pseudo-locale"
