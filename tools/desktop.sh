# Desktop helpers for driving the monitor's window under X as a user would:
# find the window and its controls, click them, press keys, type, take
# pictures. Sourced by tools/tour.sh and the end-to-end tests; needs
# DISPLAY, xdotool, ImageMagick's import, and for finding controls a
# session bus with the accessibility registry (see tol_a11y_session).

TOL_WINDOW_NAME="Tolvane Special Display Monitor"
tol_wid=""

# Waits until the monitor's window is mapped; keeps its id in tol_wid.
# With the monitor's process id, only that process's window will do.
tol_wait_window() { # [PID]
  local i by=()
  [[ -n "${1:-}" ]] && by=(--pid "$1")
  for i in $(seq 200); do
    tol_wid="$(xdotool search --onlyvisible "${by[@]}" --name "$TOL_WINDOW_NAME" 2>/dev/null | head -1 || true)"
    [[ -n "$tol_wid" ]] && break
    sleep 0.1
  done
  [[ -n "$tol_wid" ]] || return 1
  # No window manager under a bare X server: give the window the focus.
  xdotool windowactivate --sync "$tol_wid" 2>/dev/null || xdotool windowfocus --sync "$tol_wid"
  tol_wait_for 5 tol_has_focus "$tol_wid" || true
}

tol_focus() {
  xdotool windowfocus --sync "$tol_wid" 2>/dev/null || true
  tol_wait_for 5 tol_has_focus "$tol_wid" || true
}

# Whether the X server gives the keyboard to the window (a window of the
# toolkit's own inside it counts as the window).
tol_has_focus() { # WINDOW
  local f
  f="$(xdotool getwindowfocus 2>/dev/null)" || return 1
  [[ "$f" == "$1" ]] || xwininfo -children -id "$1" 2>/dev/null | grep -q "^ *0x$(printf '%x' "$f") "
}

# A picture of the window, as a checksum.
tol_picture() { # [WINDOW]
  import -window "${1:-$tol_wid}" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Waits until what the window shows no longer changes: two pictures in a
# row alike (five seconds at the most).
tol_quiet() { # [WINDOW]
  local now last i
  now="$(tol_picture "${1:-}")"
  for i in $(seq 50); do
    sleep 0.1
    last="$now"
    now="$(tol_picture "${1:-}")"
    [[ "$now" == "$last" ]] && return 0
  done
  return 1
}


tol_key() { # KEY... (xdotool names: Return, Tab, Down, ctrl+a)
  tol_focus
  xdotool key --delay 120 "$@"
  tol_quiet || true
}

tol_type() { # TEXT
  tol_focus
  xdotool type --delay 40 "$1"
  tol_quiet || true
}

tol_shot() { # FILE.png: a picture of the monitor's window, in colour
  tol_quiet || true
  import -window "$tol_wid" "PNG24:$1"
}

# Waits up to SECONDS for a command to succeed.
tol_wait_for() { # SECONDS COMMAND...
  local n=$(( $1 * 10 ))
  shift
  local i
  for i in $(seq "$n"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Controls are found as a screen reader finds them, by their role and
# accessible name through AT-SPI (tools/a11y.py), never by pixel places
# that hold only for one machine's fonts. That needs a session bus with the
# accessibility registry: a script calls tol_a11y_session "$0" "$@" first,
# which runs it again inside a private bus when it has none, and the
# monitor is started after tol_a11y_start.
TOL_A11Y="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/a11y.py"
tol_a11y_session() { # "$0" "$@"
  if [[ -z "${TOL_A11Y_SESSION:-}" ]]; then
    export TOL_A11Y_SESSION=1
    exec dbus-run-session -- bash "$@"
  fi
}
tol_a11y_pid=""
tol_a11y_start() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  tol_a11y_pid=$!
  # Nobody asked the desktop for a screen reader: the toolkit's bridge is
  # switched on for the monitor all the same.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  tol_wait_for 10 tol_a11y_ready || true
}
# The launcher has taken its name on the session bus: the bridge of a
# toolkit started now finds the registry. (Asked of the bus itself, so
# that the question does not start a second launcher.)
tol_a11y_ready() {
  local reply
  reply="$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null)" || return 1
  [[ "$reply" == *"boolean true"* ]]
}
tol_a11y_stop() {
  [[ -z "$tol_a11y_pid" ]] || kill "$tol_a11y_pid" 2>/dev/null || true
  tol_a11y_pid=""
  rm -f "$TOL_A11Y_ERRORS"
}

# The window's place and size on the screen, for a11y.py to scale by.
tol_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$tol_wid" 2>/dev/null)"
  export TOL_WINDOW_GEOMETRY="${X:-0} ${Y:-0} ${WIDTH:-0} ${HEIGHT:-0}"
}

# What the accessibility helper last wrote to its error output: kept, not
# thrown away, so that a step that fails because the helper cannot run
# (a missing module, no registry) says so instead of blaming the monitor.
TOL_A11Y_ERRORS="${TMPDIR:-/tmp}/tol-a11y-errors.$$"
tol_a11y_errors() {
  [[ -s "$TOL_A11Y_ERRORS" ]] || return 0
  echo "the accessibility helper's last error output:"
  tail -n 5 "$TOL_A11Y_ERRORS" | sed 's/^/  /'
}

# Whether a control shows now, by role and name (one look).
tol_showing() { # ROLE NAME
  local count
  count="$( (/usr/bin/python3 "$TOL_A11Y" count "$1" "$2") 2>"$TOL_A11Y_ERRORS")" || return 1
  [[ -n "$count" && "$count" != 0 ]]
}

# Where a control is on the screen ("X Y"), by role and name; waits up to
# five seconds for it to show.
tol_find() { # ROLE NAME
  local i
  tol_geometry
  for i in $(seq 25); do
    # (a client that starts while the registry is still busy may abort:
    # it is asked again)
    (/usr/bin/python3 "$TOL_A11Y" point "$1" "$2") 2>"$TOL_A11Y_ERRORS" && return 0
    sleep 0.2
  done
  return 1
}

# Clicks a control found by role and name ("push button" "Start",
# "page tab" "Log"; for list items see tol_pick).
tol_click_named() { # ROLE NAME
  local xy
  xy="$(tol_find "$1" "$2")" || return 1
  tol_focus
  # shellcheck disable=SC2086
  xdotool mousemove $xy click 1
  tol_quiet || true
}

# The places the toolkit tells for list items do not follow every font
# size: an item is picked as a user does with the keyboard, the list
# clicked into ("list" "*": the list of the page on top) and the item's
# name typed.
tol_pick() { # ITEM
  tol_click_named list "*" || return 1
  tol_type "$1"
}

# The whole accessible name of the first showing control whose name starts
# with PREFIX (a label's text, for instance).
tol_name() { # ROLE PREFIX
  (/usr/bin/python3 "$TOL_A11Y" name "$1" "$2*") 2>"$TOL_A11Y_ERRORS"
}

# Whether everything the desktop helpers call is there: names the first
# thing missing and the Debian package that has it, in one line, and fails.
# Checked before a monitor is started, so that a missing tool is not taken
# for a step the monitor failed.
tol_desktop_prereqs() { # WHO
  local who="$1" item cmd pkg
  for item in xvfb-run:xvfb xauth:xauth xdpyinfo:x11-utils xdotool:xdotool import:imagemagick \
              dbus-run-session:dbus /usr/libexec/at-spi-bus-launcher:at-spi2-core \
              /usr/bin/python3:python3; do
    cmd="${item%:*}" pkg="${item##*:}"
    if ! command -v "$cmd" >/dev/null 2>&1; then
      echo "$who: $cmd is missing (Debian package $pkg; tools/deps.sh --run installs it)" >&2
      return 1
    fi
  done
  if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "$who: the Python module pyatspi is missing (Debian package python3-pyatspi; tools/deps.sh --run installs it)" >&2
    return 1
  fi
}
