#!/usr/bin/env bash
# Runs the monitor with the sample installer: tools/run.sh [--terminal]
#
# Installs what is missing, builds into build/, copies the kit to a fresh
# run folder (build/run-kit) and starts the monitor on it. With a display,
# the window opens there. Without one, it runs under Xvfb, plays a short
# tour through every page (tools/tour.sh) and saves a picture of each page
# into build/tour/. With --terminal, the monitor runs in the terminal this
# is started from, display or not.
set -euo pipefail
terminal=""
[[ "${1:-}" == "--terminal" ]] && terminal=1
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

"$root/tools/deps.sh"
"$root/tools/build.sh" "$build"

kit="$build/run-kit"
rm -rf "$kit"
mkdir -p "$kit"
cp -R "$root/kit/." "$kit/"
export TOLVANE_PROGRAM_DIR="$kit"
# The standalone regina finds the monitor's REXX functions here.
export LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export PATH="$build:$PATH"

# One monitor per user and runtime directory: without one of the user's own,
# the run gets a private one, so that it never meets another monitor.
if [[ -z "${TOLVANE_RUNTIME_DIR:-}" ]]; then
  export TOLVANE_RUNTIME_DIR="$build/run-runtime"
  rm -rf "$TOLVANE_RUNTIME_DIR"
  mkdir -m 700 "$TOLVANE_RUNTIME_DIR"
fi

has_display() { [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; }

cd "$kit"
if [[ -n "$terminal" ]]; then
  echo "The sample installer runs from $kit; F6 turns the pages, F10 ends the monitor."
  exec "$build/tolvane" --frontend terminal
fi
if has_display; then
  echo "The sample installer runs from $kit."
  echo "To talk to it from another shell: export TOLVANE_RUNTIME_DIR=$TOLVANE_RUNTIME_DIR"
  exec "$build/tolvane"
fi

tour="$build/tour"
rm -rf "$tour"
mkdir -p "$tour"
echo "No display: touring the sample installer under Xvfb ..."
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/tools/tour.sh" "$build" "$tour"
echo "Pictures of every page of the tour are in $tour:"
ls "$tour"
