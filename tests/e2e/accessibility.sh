#!/usr/bin/env bash
# The monitor through the real accessibility interface: a private session
# bus with the AT-SPI registry, the monitor on the X display with its
# accessibility bridge on, pages asked for through the endpoint, and a
# small AT-SPI client (accessibility.py) reading the tree a screen reader
# would read.
set -euo pipefail

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
if [[ -z "${TOL_A11Y_SESSION:-}" ]]; then
  export TOL_A11Y_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="${TOLVANE_BINARY_DIR:?}"
source "${TOLVANE_SOURCE_DIR:?}/tests/support/e2e.sh"
source "${TOLVANE_SOURCE_DIR:?}/tools/desktop.sh"
tolsend="$bin/tolsend"
tmp="$(mktemp -d)"
monitor_pid="" bus_pid=""
cleanup() {
  tol_quit_monitor "$monitor_pid"
  [[ -z "$bus_pid" ]] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

tol_private_dirs "$tmp"
unset QT_QPA_PLATFORM
# The bridge is on for a screen reader; here nobody has asked the desktop
# for one, so the toolkit is told to start it anyway.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$tmp/bus.log" 2>&1 &
bus_pid=$!
tol_wait_for 10 tol_a11y_ready || { echo "FAIL: the accessibility bus does not answer"; exit 1; }

(cd "$tmp" && exec "$bin/tolvane" /n >"$tmp/monitor.log" 2>&1) &
monitor_pid=$!
tol_wait_endpoint "$tmp/run" "$monitor_pid" || { echo "FAIL: no endpoint"; exit 1; }
# The pages come once the monitor's frame is known to the registry.
tol_wait_for 20 tol_showing frame "*" || { echo "FAIL: the monitor is not in the registry"; exit 1; }
"$tolsend" '!radiolist Language' 'Pick the language.' 'Catalog' 'English' '!Suomi'
"$tolsend" '!checklist Parts' 'Tick the parts.' 'Catalog' 'Program' '!Samples'
"$tolsend" '!query Where' '/opt' 'Folder for the tools:' 'T'

# A Two Panel page, whose ticks are the page's own data rather than the
# list's selection; its callback does nothing.
printf 'exit 0\n' >"$tmp/program/describe.cmd"
"$tolsend" '!twopanel Fruit' 'Pick the fruit.' 'describe.cmd' 'Apple' '!Pear' ';Tropical' 'Mango'

/usr/bin/python3 "$here/accessibility.py"
