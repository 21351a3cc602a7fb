# Desktop helpers for driving the monitor's window under X as a user would:
# find the window, click at places in it, press keys, type, take pictures.
# Sourced by tools/tour.sh and the end-to-end tests; needs DISPLAY, xdotool
# and ImageMagick's import.
#
# Places are in pixels from the window's top-left corner, or, for the
# controls that sit at the bottom of a page, from its bottom-left corner.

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
  sleep 0.3
}

tol_focus() {
  xdotool windowfocus --sync "$tol_wid" 2>/dev/null || true
}

# Window height in pixels.
tol_height() {
  xdotool getwindowgeometry --shell "$tol_wid" | sed -n 's/^HEIGHT=//p'
}

tol_click() { # X Y from the top-left corner
  tol_focus
  xdotool mousemove --window "$tol_wid" "$1" "$2" click 1
  sleep 0.3
}

tol_click_bottom() { # X DY: DY pixels above the bottom edge
  local h
  h="$(tol_height)"
  tol_click "$1" $(( h - $2 ))
}

tol_double_click() { # X Y
  tol_focus
  xdotool mousemove --window "$tol_wid" "$1" "$2" click --repeat 2 --delay 80 1
  sleep 0.3
}

tol_key() { # KEY... (xdotool names: Return, Tab, Down, ctrl+a)
  tol_focus
  xdotool key --delay 120 "$@"
  sleep 0.3
}

tol_type() { # TEXT
  tol_focus
  xdotool type --delay 40 "$1"
  sleep 0.3
}

tol_shot() { # FILE.png: a picture of the monitor's window
  sleep 0.4
  import -window "$tol_wid" "$1"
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

# Dialog units of the pages in pixels, as the project's fonts lay them out
# under Xvfb (Helvetica's stand-in at 10 points), and where a page's corners
# are in the window: the tabs above it, the status line below it.
TOL_DU_X=1.76
TOL_DU_Y=2.25
TOL_PAGE_LEFT=5.5
TOL_PAGE_TOP=32.5
TOL_PAGE_BOTTOM=20

# Clicks the place X, Y of the top page, in dialog units from its lower-left
# corner, as the page templates give their controls' places.
tol_click_du() { # X Y
  local h x y
  h="$(tol_height)"
  x="$(awk -v a="$1" -v s="$TOL_DU_X" -v o="$TOL_PAGE_LEFT" 'BEGIN { printf "%d", o + a * s }')"
  y="$(awk -v b="$2" -v s="$TOL_DU_Y" -v o="$TOL_PAGE_BOTTOM" -v h="$h" 'BEGIN { printf "%d", h - o - b * s }')"
  tol_click "$x" "$y"
}

# The same from the page's upper-left corner, for what a page lays out from
# its top edge (lists and descriptions).
tol_click_du_top() { # X DY
  local x y
  x="$(awk -v a="$1" -v s="$TOL_DU_X" -v o="$TOL_PAGE_LEFT" 'BEGIN { printf "%d", o + a * s }')"
  y="$(awk -v b="$2" -v s="$TOL_DU_Y" -v o="$TOL_PAGE_TOP" 'BEGIN { printf "%d", o + b * s }')"
  tol_click "$x" "$y"
}

# The Application page's controls: centres from its template.
TOL_APP_FIRST_ITEM=(24 6)       # first line of the list, from the top
TOL_APP_INSTALL=(24 22)
TOL_APP_REFRESH=(74 22)
TOL_APP_SETTINGS=(124 22)
TOL_APP_LOCAL=(8 38)
TOL_APP_WEB=(48 38)
TOL_APP_UPTODATE=(88 38)
TOL_APP_UPDATE=(150 38)
TOL_APP_NOTINSTALLED=(226 38)
