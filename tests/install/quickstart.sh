#!/usr/bin/env bash
# The README's quick start, word for word: its commands are read from the
# README itself and run in a clone of the repository whose build/ is this
# build tree. The first shell runs tools/run.sh on the X display; a second
# shell with nothing of the first one's environment (no TOLVANE_* at all)
# asks its question, the user presses OK on the window, and the second
# shell must print OK.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
: "${DISPLAY:?this test needs an X display}"
work="$(mktemp -d)"
first=""
trap '[[ -n "$first" ]] && kill -- -"$first" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [[ -f "$work/first.log" ]] && cat "$work/first.log"; exit 1; }
source "$src/tools/desktop.sh"

# The indented blocks of the "Quick start" section, in order.
sed -n '/^## Quick start/,/^## /p' "$src/README.md" | awk '
  /^    / { sub(/^    /, ""); block = block $0 "\n"; next }
  block != "" { n++; printf "%s", block > (dir "/block" n ".sh"); block = "" }
  END { if (block != "") { n++; printf "%s", block > (dir "/block" n ".sh") } }' dir="$work"
[[ -f "$work/block1.sh" && -f "$work/block2.sh" ]] || fail "the README's quick start has not two command blocks"
echo "first shell:  $(cat "$work/block1.sh")"
echo "second shell: $(cat "$work/block2.sh")"

# The clone: the sources, with this build tree as its build/.
repo="$work/repo"
mkdir -p "$repo"
for f in "$src"/* "$src"/.ci; do
  [[ "$(basename "$f")" == build* ]] || ln -s "$f" "$repo/$(basename "$f")"
done
ln -s "$bin" "$repo/build"

# What logging in gives every shell of the user alike.
mkdir -p "$work/home" && mkdir -m 700 "$work/xdg-run"
login_env=(HOME="$work/home" PATH="/usr/local/bin:/usr/bin:/bin" DISPLAY="$DISPLAY"
         XDG_RUNTIME_DIR="$work/xdg-run" LANG=C.UTF-8)
[[ -n "${XAUTHORITY:-}" ]] && login_env+=(XAUTHORITY="$XAUTHORITY")
# Sanitizer builds need their settings in every shell.
for v in ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS LSAN_OPTIONS; do
  [[ -n "${!v:-}" ]] && login_env+=("$v=${!v}")
done

cd "$repo"
setsid env -i "${login_env[@]}" bash "$work/block1.sh" >"$work/first.log" 2>&1 &
first=$!
# run.sh may still have some building to do.
for _ in 1 2 3 4 5 6; do tol_wait_window && break; done
[[ -n "$tol_wid" ]] || fail "no monitor window after tools/run.sh"
echo "ok: tools/run.sh opened the monitor"
# The window carries the program icon, as the menu entry does. The
# toolkit may set it a moment after the window is mapped. The property is
# read whole before it is matched: grep -q leaving a pipe at its first match
# kills a writer that has more to write, and pipefail takes that for a miss.
has_icon() {
  local props
  props="$(xprop -id "$tol_wid" _NET_WM_ICON 2>/dev/null)" || return 1
  [[ "$props" == *'Icon (64 x 64)'* ]]
}
for _ in $(seq 100); do has_icon && break; sleep 0.1; done
has_icon || {
  xprop -id "$tol_wid" WM_NAME _NET_WM_PID _NET_WM_ICON 2>&1 | cut -c1-200 | head -5 || true
  fail "the monitor's window has no 64 x 64 icon"
}
echo "ok: the window shows the program icon"

env -i "${login_env[@]}" bash "$work/block2.sh" >"$work/answer" 2>"$work/second.err" &
second=$!
# The question is on its page when a line sent after it has been logged:
# the monitor reads its clients in the order they connected and handles
# what they ask in order. The second shell has connected when its tolsend
# holds a connected socket.
asker_connected() {
  local p fd link
  for p in $(pgrep -f 'tolsend -w'); do
    grep -qzxF "HOME=$work/home" "/proc/$p/environ" 2>/dev/null || continue
    for fd in /proc/"$p"/fd/*; do
      link="$(readlink "$fd" 2>/dev/null)" || continue
      [[ "$link" == "socket:["*"]" ]] || continue
      link="${link#socket:[}"
      awk -v i="${link%]}" '$7 == i && $6 == "03" { f = 1 } END { exit !f }' /proc/net/unix && return 0
    done
  done
  return 1
}
logged() { grep -qsF "$1" "$work"/home/.local/state/tolvane/*.log; }
tol_wait_for 20 asker_connected || fail "the second shell did not reach the monitor"
env -i "${login_env[@]}" bash -c "build/tolsend --log 'the question was asked'"
tol_wait_for 20 logged 'the question was asked' || fail "the monitor did not take the question"
tol_wait_window || fail "the window went away"
tol_key Return
wait "$second" || fail "the second shell's command failed: $(cat "$work/second.err")"
[[ "$(cat "$work/answer")" == "OK" ]] || fail "the second shell printed '$(cat "$work/answer")'"
echo "ok: the second shell found the monitor and printed OK"

env -i "${login_env[@]}" bash -c "build/tolsend '!quit'"
wait "$first" || fail "tools/run.sh ended with $?"
first=""
echo "ok: the monitor ended on !quit"
