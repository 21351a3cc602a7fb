#!/usr/bin/env bash
# The terminal front end on terminals of different kinds: the page keys the
# status line names for each type, Escape and a digit for the F keys a
# VT100 lacks, terminals that cannot put the cursor on a cell refused with
# one line, and standard input that is not a terminal (the keys come from
# the controlling terminal, or the monitor says why it cannot start).
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/tmux.sh"

# press KEY...: tmux key names; "wait:S" waits S seconds.
press() {
  local k
  for k in "$@"; do
    case "$k" in
      wait:*) sleep "${k#wait:}" ;;
      *) keys "$k" ;;
    esac
  done
}
top_page() { screen | tail -1 | awk '{ print $1 }'; }

# ---------------------------------------------------------------- the keys named
# TERM | the keys the status line names
hints=(
  "xterm-256color|F6 next page  F10 quit"
  "linux|F6 next page  F10 quit"
  "screen|F6 next page  F10 quit"
  "vt100|Esc 6 next page  Esc 0 quit"
)
for row in "${hints[@]}"; do
  IFS='|' read -r term hint <<<"$row"
  TEST_TERM="$term" start_monitor 80 24
  check_screen "$term: the status line names the keys" "$hint"
  "$tolsend" '!quit'
  check "$term: the monitor ends" "0" "$(wait_exit 15)"
  tmx kill-server 2>/dev/null || true
done

# ---------------------------------------------------------------- a VT100
TEST_TERM=vt100 start_monitor 80 24
# The rows run in order, each from the page the one before left in sight:
# name | keys | the top page afterwards.
turns=(
  "Escape 6 turns to the next page|Escape 6|Sequence"
  "Escape and 6 at once, as Alt+6 sends them|M-6|Log"
  "F6 as a VT220 sends it, which the entry does not list|F6|Help"
  "Escape, a second, then 6: no page turned|Escape wait:1.5 6|Help"
  "Escape 6 from the last page: the first|Escape 6|Application"
)
for row in "${turns[@]}"; do
  IFS='|' read -r name keyseq page <<<"$row"
  # shellcheck disable=SC2086
  press $keyseq
  check_soon "vt100: $name" "$page" top_page
done

# name | keys | the answer of an OK/Cancel page
answers=(
  "Escape alone presses Cancel once its second has passed|Escape wait:1.5|Cancel"
  "Escape, then Enter: Escape first|Escape Enter|Cancel"
  "Escape twice: no wait|Escape Escape|Cancel"
  "Enter|Enter|OK"
  "Escape 6 turns the page, F6 turns it back, Enter answers|Escape 6 F6 F6 F6 F6 Enter|OK"
)
n=0
for row in "${answers[@]}"; do
  IFS='|' read -r name keyseq expected <<<"$row"
  n=$((n + 1))
  ask "vt$n" '!okcancel Question' 'Proceed?'
  wait_screen "Proceed?" 10 || true
  # shellcheck disable=SC2086
  press $keyseq
  check "vt100: $name" "$expected" "$(answer "vt$n")"
  wait_gone "Proceed?" 5 || true
done
# Key sequences that the entry does not list are read as the keys they are
# or dropped whole, never typed into a field.
ask typed '!query Name' '' 'Typed?' 'T'
wait_screen "Typed?" 10 || true
keys F7 F8 PageUp Home
type_text "ab"
keys End Left DC Enter
check "vt100: sequences the entry lacks type nothing" "a" "$(answer typed)"
check "vt100: Escape 0 ends the monitor" "0" "$(keys Escape 0; wait_exit 15)"
check_restored "vt100"
tmx kill-server 2>/dev/null || true

# ---------------------------------------------------------------- refused
# A terminal without cursor addressing: the monitor says so in one line that
# names --headless and ends with 1, before it draws anything.
mkdir -p "$tmp/terminfo"
printf 'nocup|a terminal that cannot address its cursor,\n\tam, cols#80, lines#24, bel=^G, clear=\\E[H\\E[2J, cr=\\r, cud1=\\n,\n' >"$tmp/nocup.ti"
tic -o "$tmp/terminfo" "$tmp/nocup.ti"
# name | environment | what the line says
refusals=(
  "TERM=dumb|TERM=dumb|cannot move its cursor"
  "an entry without cup|TERM=nocup TERMINFO=$tmp/terminfo|cannot move its cursor"
  "an unknown terminal|TERM=no-such-terminal|is not known here"
)
for row in "${refusals[@]}"; do
  IFS='|' read -r name environment why <<<"$row"
  servers=$((servers + 1))
  sock="$tmp/tmux.$servers.sock"
  rm -f "$tmp/refused.rc"
  tmx -f /dev/null new-session -d -x 80 -y 24 \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $environment $bin/tolvane 2>$tmp/refused.err; echo \$? >$tmp/refused.rc; sleep 600"
  for _ in $(seq 100); do [[ -f "$tmp/refused.rc" ]] && break; sleep 0.1; done
  check "$name: exit code" "1" "$(cat "$tmp/refused.rc" 2>/dev/null)"
  check "$name: one line" "1" "$(wc -l <"$tmp/refused.err")"
  check "$name: says why" "yes" "$(grep -q "$why" "$tmp/refused.err" && echo yes || echo no)"
  check "$name: names --headless" "yes" "$(grep -q -- '--headless' "$tmp/refused.err" && echo yes || echo no)"
  tmx kill-server 2>/dev/null || true
done

# ---------------------------------------------------------------- standard input
# Not a terminal: the keys come from the terminal the monitor runs in.
TEST_STDIN=/dev/null start_monitor 80 24 --frontend terminal
ask tty '!okcancel Question' 'Keys from the terminal?'
check_screen "stdin not a terminal: the page shown" "Keys from the terminal?"
keys Escape
check "stdin not a terminal: the keys come from the terminal" "Cancel" "$(answer tty)"
keys F10
check "stdin not a terminal: F10 ends the monitor" "0" "$(wait_exit 15)"
check_restored "stdin not a terminal"
tmx kill-server 2>/dev/null || true

# A crash gives that terminal back too.
TEST_STDIN=/dev/null start_monitor 80 24 --frontend terminal
kill -s SEGV "$(monitor_pid)"
check "stdin not a terminal, a crash: exit code" "139" "$(wait_exit 15)"
check_restored "stdin not a terminal, a crash"
tmx kill-server 2>/dev/null || true

# Without a terminal to open instead, one line says why, exit 1.
rc=0
setsid -w env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/tolvane" --frontend terminal \
  </dev/null >"$tmp/out" 2>"$tmp/err" || rc=$?
check "no terminal at all: exit code" "1" "$rc"
check "no terminal at all: one line" "1" "$(wc -l <"$tmp/err")"
check "no terminal at all: says why" "yes" "$(grep -q 'standard input is not a terminal' "$tmp/err" && echo yes || echo no)"
check "no terminal at all: names --headless" "yes" "$(grep -q -- '--headless' "$tmp/err" && echo yes || echo no)"
finish
