# Shared by the end-to-end tests (tests/e2e/*.sh), sourced.
#
#   tol_private_dirs WORK [PROGRAM]  a private runtime directory WORK/run, a
#                                    program directory (PROGRAM, else
#                                    WORK/program) and a home WORK/home with
#                                    its config and data directories, all
#                                    exported for the monitor
#   tol_quit_monitor PID             ends a monitor still running: "!quit"
#                                    first, then a signal a second later
#   tol_desktop_session "$0" "$@"    a desktop test's start: it needs the X
#                                    display, loads tools/desktop.sh and runs
#                                    again in an accessibility session

tol_private_dirs() { # WORK [PROGRAM]
  local work="$1" program="${2:-$1/program}"
  mkdir -p "$work/home" "$program"
  mkdir -m 700 "$work/run"
  export TOLVANE_RUNTIME_DIR="$work/run" TOLVANE_PROGRAM_DIR="$program" HOME="$work/home"
  export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
}

tol_quit_monitor() { # PID
  [[ -n "$1" ]] && kill -0 "$1" 2>/dev/null || return 0
  "${TOLVANE_BINARY_DIR:?}/tolsend" '!quit' >/dev/null 2>&1 || true
  sleep 1
  kill "$1" 2>/dev/null || true
}

tol_desktop_session() { # "$0" "$@"
  [[ -n "${DISPLAY:-}" ]] || { echo "FAIL: needs an X display"; exit 1; }
  source "${TOLVANE_SOURCE_DIR:?}/tools/desktop.sh"
  tol_a11y_session "$@"
}
