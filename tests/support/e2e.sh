# Shared by the end-to-end tests (tests/e2e/*.sh), sourced.
#
#   tol_private_dirs WORK [PROGRAM]  a private runtime directory WORK/run, a
#                                    program directory (PROGRAM, else
#                                    WORK/program) and a home WORK/home with
#                                    its config and data directories, all
#                                    exported for the monitor
#   tol_quit_monitor PID             ends a monitor still running: "!quit"
#                                    first, then a signal when it has not
#                                    ended within five seconds
#   tol_check NAME EXPECTED ACTUAL   one check of a test that goes on after a
#                                    failure: "ok" or "FAIL", counted in
#                                    tol_failures (with a picture of the
#                                    screen into $TOL_E2E_SHOTS when set)
#   tol_quit_and_wait PID            "!quit", then the monitor's exit code
#                                    in tol_rc
#   tol_kill_all PID...              kills each process outright, gone or not
#   tol_wait_endpoint RUNTIME [PID]  waits for the endpoint in RUNTIME: a
#                                    minute at the most (a sanitizer build
#                                    on a busy machine starts slowly), less
#                                    when process PID ends first
#   tol_handled                      waits until the monitor has handled
#                                    every message sent before: a marked
#                                    line sent now has reached its run log
#                                    ($TOLVANE_LOG_FILE; ten seconds)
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
  local i
  for ((i = 0; i < 50; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill "$1" 2>/dev/null || true
}

tol_desktop_session() { # "$0" "$@"
  [[ -n "${DISPLAY:-}" ]] || { echo "FAIL: needs an X display"; exit 1; }
  source "${TOLVANE_SOURCE_DIR:?}/tools/desktop.sh"
  tol_a11y_session "$@"
}

tol_failures=0
tol_check() { # NAME EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected [$2], got [$3]"
    if [[ -n "${TOL_E2E_SHOTS:-}" ]]; then
      import -window root "$TOL_E2E_SHOTS/fail-$tol_failures.png" || true
    fi
    tol_failures=$((tol_failures + 1))
  fi
}

tol_quit_and_wait() { # PID
  tol_rc=0
  "${TOLVANE_BINARY_DIR:?}/tolsend" '!quit' || true
  wait "$1" || tol_rc=$?
}

tol_wait_endpoint() { # RUNTIME [PID]
  local i
  for ((i = 0; i < 600; i++)); do
    [[ -S "$1/pipe/tolvane" ]] && return 0
    [[ -z "${2:-}" ]] || kill -0 "$2" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The endpoint reads messages in the order of their connections, and the
# main loop handles its posts in order.
tol_handled_n=0
tol_handled() {
  local mark i
  tol_handled_n=$((tol_handled_n + 1))
  mark="handled mark $$.$tol_handled_n"
  "${TOLVANE_BINARY_DIR:?}/tolsend" --log "$mark" >/dev/null 2>&1 || return 1
  for ((i = 0; i < 100; i++)); do
    grep -qF "$mark" "${TOLVANE_LOG_FILE:?}" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

tol_kill_all() { # PID...
  local p
  for p in "$@"; do kill -9 "$p" 2>/dev/null || true; done
}
