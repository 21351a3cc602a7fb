# Shared by the terminal tests: a monitor in its own tmux server, keys sent
# to it, its screen read back, and requests sent through the real client.
# Sourced; the caller sets src and bin.
set -euo pipefail

tmp="$(mktemp -d)"
# Each monitor gets a tmux server of its own (start_monitor): a server just
# told to end may still hold its socket, and a new session asked of it then
# dies with "server exited unexpectedly".
sock="$tmp/tmux.0.sock"
servers=0
tolsend="$bin/tolsend"
failures=0

tmx() { tmux -S "$sock" "$@"; }

cleanup() {
  local s
  for s in "$tmp"/tmux.*.sock; do
    [[ -S "$s" ]] && tmux -S "$s" kill-server 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -m 700 "$tmp/run"
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data"
export TOLVANE_RUNTIME_DIR="$tmp/run" HOME="$tmp/home"
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
: "${TOLVANE_PROGRAM_DIR:=$tmp/program}"
export TOLVANE_PROGRAM_DIR
mkdir -p "$TOLVANE_PROGRAM_DIR"

# start_monitor COLS ROWS [ARG...]: the monitor in a fresh terminal of that
# size, with no display; its exit code lands in $tmp/exit. TEST_TERM names
# the terminal type (else tmux's own), TEST_STDIN a file for standard input
# (else the terminal), TEST_WAYLAND a Wayland display for the session.
start_monitor() {
  local cols="$1" rows="$2"
  shift 2
  printf '%q ' "$bin/tolvane" "$@" >"$tmp/cmd"
  [[ -n "${TEST_STDIN:-}" ]] && printf '<%q ' "$TEST_STDIN" >>"$tmp/cmd"
  rm -f "$tmp/exit" "$tmp/pid"
  servers=$((servers + 1))
  sock="$tmp/tmux.$servers.sock"
  # The terminal's modes before and after the run, for the checks that the
  # monitor gives the terminal back as it found it.
  cat >"$tmp/pane.sh" <<PANE
cd "$TOLVANE_PROGRAM_DIR"
stty -a >"$tmp/stty.before"
( echo \$BASHPID >"$tmp/pid"; exec $(cat "$tmp/cmd") 2>"$tmp/stderr" )
echo \$? >"$tmp/exit.part"
stty -a >"$tmp/stty.after"
mv "$tmp/exit.part" "$tmp/exit"
echo "monitor ended"
sleep 600
PANE
  tmx -f /dev/null new-session -d -x "$cols" -y "$rows" \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${TEST_DISPLAY:+DISPLAY=$TEST_DISPLAY} ${TEST_WAYLAND:+WAYLAND_DISPLAY=$TEST_WAYLAND} ${TEST_TERM:+TERM=$TEST_TERM} LANG=${TEST_LANG:-C.UTF-8} bash $tmp/pane.sh"
  # The status line names the keys that end the monitor: "F10 quit", or on
  # a terminal without function keys "Esc 0 quit".
  wait_screen "0 quit" || fail_now "the monitor did not come up"
}

monitor_pid() { cat "$tmp/pid"; }

# wait_exit [SECONDS]: until the monitor has ended; prints its exit code.
wait_exit() {
  local n=$(( ${1:-10} * 10 ))
  for _ in $(seq "$n"); do
    [[ -f "$tmp/exit" ]] && { cat "$tmp/exit"; return 0; }
    sleep 0.1
  done
  echo "still running"
}

# The terminal as it was before the monitor: the same modes, the normal
# screen, the shell's text in sight.
check_restored() {  # check_restored NAME
  check "$1: terminal modes restored" "$(cat "$tmp/stty.before")" "$(cat "$tmp/stty.after" 2>/dev/null)"
  check "$1: normal screen again" "0" "$(tmx display -p '#{alternate_on}')"
  check "$1: mouse reporting off" "00" "$(tmx display -p '#{mouse_standard_flag}#{mouse_any_flag}')"
  check_screen "$1: the shell's text in sight" "monitor ended"
}

screen() { tmx capture-pane -p; }
# taken: the monitor has read everything sent to its terminal (nothing
# waits in the terminal's input queue), and what it drew from it holds
# still: two captures in a row alike. Two seconds for each at the most.
unread() {
  python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0])' "$1" 2>/dev/null || echo 0
}
taken() {
  local tty now last
  tty="$(tmx display -p '#{pane_tty}')"
  for _ in $(seq 100); do
    [[ "$(unread "$tty")" == 0 ]] && break
    sleep 0.02
  done
  now="$(screen)"
  for _ in $(seq 40); do
    sleep 0.05
    last="$now"
    now="$(screen)"
    [[ "$now" == "$last" ]] && return 0
  done
  return 1
}
# Keys one at a time, at a typist's pace: an Escape alone must not run
# into the next key (the monitor tells it from Alt by 25 ms of quiet).
keys() {
  local k
  for k in "$@"; do
    tmx send-keys "$k"
    sleep 0.08
  done
  taken || true
}
# locate TEXT: the cell (column and row, from 0) where TEXT starts on the
# screen (characters of one cell each before it).
locate() {
  screen | awk -v t="$1" 'index($0, t) { print index($0, t) - 1, NR - 1; exit }'
}
type_text() { tmx send-keys -l "$1"; taken || true; }
# click COL ROW: the left button pressed and released at a cell (from 0), as
# a terminal reports it (X10 encoding).
click() {
  local x y
  x="$(printf '\\x%x' $((33 + $1)))"
  y="$(printf '\\x%x' $((33 + $2)))"
  tmx send-keys -l "$(printf "\e[M $x$y")"
  tmx send-keys -l "$(printf "\e[M#$x$y")"
  taken || true
}

# wheel COL ROW up|down: a notch of the mouse wheel over a cell (from 0).
wheel() {
  local b x y
  b="$([[ "$3" == up ]] && echo '`' || echo a)"
  x="$(printf '\\x%x' $((33 + $1)))"
  y="$(printf '\\x%x' $((33 + $2)))"
  tmx send-keys -l "$(printf "\e[M$b$x$y")"
  taken || true
}

# screen_has TEXT: the screen shows TEXT. The screen is taken whole before
# it is matched, so that no early exit of a reader cuts its writer short.
screen_has() { [[ "$(screen)" == *"$1"* ]]; }

# wait_screen TEXT [SECONDS]: until the screen shows TEXT.
wait_screen() {
  local n=$(( ${2:-10} * 10 ))
  for _ in $(seq "$n"); do
    screen_has "$1" && return 0
    sleep 0.1
  done
  return 1
}

# wait_gone TEXT [SECONDS]
wait_gone() {
  local n=$(( ${2:-10} * 10 ))
  for _ in $(seq "$n"); do
    screen_has "$1" || return 0
    sleep 0.1
  done
  return 1
}

# ask NAME FIELD...: a request whose answer the client waits for, in the
# background; answer NAME prints it once the client has it.
ask() {
  local name="$1"
  shift
  ("$tolsend" -w -t 60 "$@" >"$tmp/$name.answer" 2>"$tmp/$name.err"; echo $? >"$tmp/$name.rc") &
}
answer() {
  for _ in $(seq 100); do
    [[ -f "$tmp/$1.rc" ]] && break
    sleep 0.1
  done
  cat "$tmp/$1.answer" 2>/dev/null || true
}

check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected [$2], got [$3]"
    screen | sed 's/^/     | /'
    failures=$((failures + 1))
  fi
}

# check_soon NAME EXPECTED COMMAND...: as check, with the command's output
# given five seconds to become what is expected (a redraw may be pending).
check_soon() {
  local name="$1" expected="$2" got=""
  shift 2
  for _ in $(seq 50); do
    got="$("$@")"
    [[ "$got" == "$expected" ]] && break
    sleep 0.1
  done
  check "$name" "$expected" "$got"
}

check_screen() {  # check_screen NAME TEXT: the screen shows TEXT
  if wait_screen "$2" 5; then
    echo "ok   $1"
  else
    echo "FAIL $1: the screen does not show [$2]"
    screen | sed 's/^/     | /'
    failures=$((failures + 1))
  fi
}

fail_now() {
  echo "FAIL $*"
  screen 2>/dev/null | sed 's/^/     | /' || true
  cat "$tmp/stderr" 2>/dev/null || true
  exit 1
}

finish() {
  if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
