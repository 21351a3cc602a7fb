#!/usr/bin/env bash
# Runs the monitor with the sample installer: tools/run.sh [--terminal]
#
# Installs what running needs (tools/deps.sh --run), builds only the
# programs into build/ (TOLVANE_BUILD_DIR names another folder), copies the
# kit to a fresh run folder (build/run-kit) and starts the monitor on it.
# With a display, the window opens there and the monitor serves the user's
# own runtime directory, so that tolsend finds it from any other shell.
# Without one, it runs under Xvfb, plays a short tour through every page
# (tools/tour.sh; TOL_TOUR_LANG=LOCALE plays it in that locale) and saves
# a picture of each page into build/tour/.
# With --terminal, the monitor runs in the terminal this is started from,
# display or not.
set -euo pipefail
terminal=""
[[ "${1:-}" == "--terminal" ]] && terminal=1
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVANE_BUILD_DIR:-$root/build}"

"$root/tools/deps.sh" --run
[[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -DTOL_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target tolvane-run

kit="$build/run-kit"
rm -rf "$kit"
mkdir -p "$kit"
cp -R "$root/kit/." "$kit/"
# The monitor refuses scripts that group or others may change, in their
# folder or in any folder above it; a checkout made under a permissive umask
# (002) would otherwise have every script refused. The folders above the
# kit are the clone's own and the user's: only those are mended, and said.
chmod -R go-w "$kit"
dir="$(dirname "$kit")"
while [[ "$dir" == "$root" || "$dir" == "$root"/* ]]; do
  if [[ -O "$dir" && -n "$(find "$dir" -maxdepth 0 -perm /022)" ]]; then
    echo "run.sh: $dir was writable by group or others; the monitor would refuse the kit below it, so it is not any more"
    chmod go-w "$dir"
  fi
  [[ "$dir" == "$root" ]] && break
  dir="$(dirname "$dir")"
done
export TOLVANE_PROGRAM_DIR="$kit"
# The standalone regina finds the monitor's REXX functions here.
export LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export PATH="$build:$PATH"

has_display() { [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; }

cd "$kit"
if [[ -n "$terminal" ]]; then
  echo "The sample installer runs from $kit; F6 turns the pages, F10 ends the monitor."
  exec "$build/tolvane" --frontend terminal
fi
if has_display; then
  echo "The sample installer runs from $kit."
  echo "Talk to it from another shell: $build/tolsend -w '!okcancel Hello' 'Shall we go on?'"
  rc=0
  "$build/tolvane" || rc=$?
  # One monitor per user: a second one ends at once.
  if [[ $rc -eq 1 ]]; then
    echo "The monitor did not start: one may run for you already ($build/tolsend '!quit' ends it)." >&2
  fi
  exit $rc
fi

# Without a runtime directory named, the tour keeps to one of its own, so
# that it never meets another monitor of the user.
if [[ -z "${TOLVANE_RUNTIME_DIR:-}" ]]; then
  export TOLVANE_RUNTIME_DIR="$build/run-runtime"
  rm -rf "$TOLVANE_RUNTIME_DIR"
  mkdir -m 700 "$TOLVANE_RUNTIME_DIR"
fi
source "$root/tools/desktop.sh"
tol_desktop_prereqs run.sh || exit 1
tour="$build/tour"
rm -rf "$tour"
mkdir -p "$tour"
echo "No display: touring the sample installer under Xvfb ..."
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/tools/tour.sh" "$build" "$tour"
echo "Pictures of every page of the tour are in $tour:"
ls "$tour"
