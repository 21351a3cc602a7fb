#!/usr/bin/env bash
# Runs an installed tree as a user would, with nothing else of the project
# at hand: tolvane --version, --help and a usage error in German, the
# monitor without a program directory (it makes the user's copy of the
# sample kit and runs a sequence from it), a
# page answered through tolsend and through the REXX function package of
# the standalone interpreter, --program-dir, a headless run, and WpLocate.
#
#   check_installed.sh ROOT [qt|terminal]
#
# ROOT holds usr/bin/tolvane and the rest. The monitor runs on Qt's
# offscreen platform (qt, the default: the desktop module must be in the
# tree), or in a terminal of tmux's (terminal: the tree of the package
# tolvane alone, which must load no Qt library).
set -euo pipefail
root="$(realpath "${1:?installed root}")"
frontend="${2:-qt}"
usr="$root/usr"
work="$(mktemp -d)"
pid=""
servers=0
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  local s
  for s in "$work"/tmux.*.sock; do
    [[ -S "$s" ]] && { tmux -S "$s" kill-server 2>/dev/null || true; }
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }
wait_for() { # SECONDS COMMAND...
  local n=$(( $1 * 10 )); shift
  for (( i = 0; i < n; i++ )); do "$@" && return 0; sleep 0.1; done
  return 1
}

# A user of the installed programs: they are on PATH, the REXX package is
# where the interpreter looks for add-ons, nothing names a program directory
# or any other place of the monitor's (the source and build trees are
# hidden, so the test's own helpers are out of reach here).
for v in $(compgen -e); do
  [[ "$v" == TOLVANE_* || "$v" == XDG_* ]] && unset "$v"
done
unset LD_LIBRARY_PATH
export PATH="$usr/bin:/usr/bin:/bin"
addon="$(dirname "$(find "$usr/lib" -name librxtolvane.so | head -1)")"
[[ -f "$addon/librxtolvane.so" ]] || fail "no REXX function package in the tree"
export REGINA_ADDON_DIR="$addon"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/xdg-run" XDG_DESKTOP_DIR="$work/home/Desktop"
mkdir -p "$HOME" "$XDG_DESKTOP_DIR" && mkdir -m 700 "$XDG_RUNTIME_DIR"
if [[ "$frontend" == qt ]]; then
  export QT_QPA_PLATFORM=offscreen
else
  unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
fi
endpoint="$XDG_RUNTIME_DIR/tolvane/pipe/tolvane"

[[ "$(command -v tolvane)" == "$usr/bin/tolvane" ]] || fail "tolvane is not the installed one"
version="$(tolvane --version)"
[[ "$version" == "Tolvane Special v"* ]] || fail "tolvane --version printed '$version'"
ok "tolvane --version: $version"
# The installed catalogue, found from the installed program.
LC_ALL=de_DE.UTF-8 tolvane --help | grep -q "^Umgebung:" || fail "tolvane --help is not German under LC_ALL=de_DE.UTF-8"
LC_ALL=de_DE.UTF-8 tolsend --help | grep -q "^Umgebung:" || fail "tolsend --help is not German under LC_ALL=de_DE.UTF-8"
LC_ALL=de_DE.UTF-8 WpLocate --help | grep -q "^Umgebung:" || fail "WpLocate --help is not German under LC_ALL=de_DE.UTF-8"
[[ "$(LC_ALL=de_DE.UTF-8 tolvane --bogus 2>&1 | tail -1)" == "Aufruf: tolvane "* ]] ||
  fail "tolvane's usage error is not German under LC_ALL=de_DE.UTF-8"
ok "--help and usage errors in German from the installed catalogue"

# In a terminal, the monitor runs in a tmux server of its own, started with
# this shell's environment; its exit code lands in $work/rc.
start_in_terminal() { # [ARGS...]
  servers=$((servers + 1))
  rm -f "$work/rc" "$work/pid"
  cat >"$work/pane.sh" <<PANE
( echo \$BASHPID >"$work/pid.part"; mv "$work/pid.part" "$work/pid"
  exec $(printf '%q ' tolvane "$@") 2>"$work/monitor.err" )
echo \$? >"$work/rc.part"
mv "$work/rc.part" "$work/rc"
sleep 600
PANE
  tmux -S "$work/tmux.$servers.sock" -f /dev/null new-session -d -x 100 -y 30 "bash $work/pane.sh"
  wait_for 20 test -f "$work/pid" || fail "the terminal did not start the monitor"
  pid="$(cat "$work/pid")"
}
start_monitor() { # [ARGS...]
  rm -f "$endpoint"
  if [[ "$frontend" == terminal ]]; then
    start_in_terminal "$@"
  else
    tolvane "$@" 2>"$work/monitor.err" & pid=$!
  fi
  wait_for 20 test -S "$endpoint" || { cat "$work/monitor.err"; fail "no endpoint after start"; }
}
stop_monitor() {
  tolsend '!quit'
  if [[ "$frontend" == terminal ]]; then
    wait_for 20 test -f "$work/rc" || fail "the monitor did not end"
    [[ "$(cat "$work/rc")" == 0 ]] || fail "the monitor ended with $(cat "$work/rc")"
    tmux -S "$work/tmux.$servers.sock" kill-server 2>/dev/null || true
  else
    wait "$pid" || fail "the monitor ended with $?"
  fi
  pid=""
}
# What the running monitor has mapped of Qt and of the tree's modules.
maps_of() { grep -o 'libQt6Widgets[^ ]*\|/[^ ]*/libtolvane-[a-z]*\.so' "/proc/$pid/maps" | sort -u; }

# ---------------------------------------------------------------- the user's kit
copy="$XDG_DATA_HOME/tolvane/kit"
start_monitor
maps="$(maps_of)"
modules="$(ls "$usr"/lib/*/tolvane/libtolvane-*.so)"
if [[ "$frontend" == qt ]]; then
  [[ "$maps" == *libQt6Widgets* && "$maps" == *"$usr/lib/"*"/tolvane/libtolvane-qt.so"* ]] ||
    fail "the desktop run has not loaded Qt and the tree's desktop module: $maps"
  ok "the desktop run loads the tree's desktop module"
else
  [[ "$maps" != *libQt6* && "$maps" == "$usr/lib/"*"/tolvane/libtolvane-term.so" ]] ||
    fail "the terminal run maps more than the tree's terminal module: $maps"
  [[ "$modules" != *libtolvane-qt.so* ]] || fail "a desktop module in the tree: $modules"
  ok "the terminal run loads the tree's terminal module and no Qt library"
fi
[[ -f "$copy/tolbatch.cmd" && -f "$copy/Sample Viewer.seq" ]] || fail "no copy of the sample kit in $copy"
ok "first start made the user's copy of the sample kit"
touch "$copy/.writable" || fail "the copy is not writable"

tolsend '!message Installed' 'Closed by the script.'
[[ "$(tolsend -w -t 10 '!msgquit')" == "OK" ]] || fail "message page round trip through tolsend"
ok "a page answered through tolsend"

cat > "$work/ask.rexx" <<'REXX'
call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
call TolLoadFuncs
call TolSend '!okcancel Installed'||'0a'x||'Go on?'
call TolSend '!msgquit'
say TolWait(10)
REXX
[[ "$(regina "$work/ask.rexx")" == "OK" ]] || fail "page round trip through the REXX package"
ok "a page answered through the REXX function package"

# A sequence of the sample kit, started from a terminal, writes into the copy.
(cd "$copy" && regina ./tolbatch.cmd START "Sample Viewer.seq" >/dev/null)
wait_for 30 test -f "$copy/installed/viewer/installed.txt" || fail "the sample sequence did not install"
wait_for 10 test ! -e "$copy/context.dat" || fail "the sequence did not finish"
ok "a sample sequence ran in the user's copy"
stop_monitor

# A second start keeps the copy as it is.
echo "kept" > "$copy/marker.txt"
start_monitor
stop_monitor
[[ "$(cat "$copy/marker.txt")" == "kept" && -f "$copy/installed/viewer/installed.txt" ]] ||
  fail "a second start did not keep the user's copy"
ok "a second start keeps the user's copy"

# Where no copy can be made, the monitor says so and runs the installed kit.
touch "$work/not-a-folder"
XDG_DATA_HOME="$work/not-a-folder/data" start_monitor
[[ "$(tolsend -w -t 10 '!msgquit')" == "OK" ]] || fail "no round trip on the installed kit"
stop_monitor
grep -q "no copy of the sample kit of your own.*using $usr/share/tolvane/kit" "$work/monitor.err" ||
  fail "no word of the missing copy: $(cat "$work/monitor.err")"
ok "without a copy of its own the monitor runs the installed kit and says so"

# ---------------------------------------------------------------- --program-dir
mine="$work/mine"
mkdir -p "$mine"
# Started at start-up by the Application page; proves where scripts come from.
cat > "$mine/ApplicationEd.cmd" <<'REXX'
parse arg sAction
if sAction = 'INIT' then
  call lineout value('TOLVANE_PROGRAM_DIR', , 'ENVIRONMENT')'/started.txt', 'INIT from here'
return 0
REXX
start_monitor --program-dir "$mine"
wait_for 10 test -f "$mine/started.txt" || fail "--program-dir: the monitor did not run its scripts"
stop_monitor
ok "--program-dir runs the scripts of the directory given"

set +e
tolvane --program-dir "$work/none" 2>"$work/err"; rc=$?
set -e
[[ $rc -eq 2 && "$(cat "$work/err")" == *"--program-dir"* ]] || fail "--program-dir of a missing folder: rc=$rc"
ok "--program-dir of a missing folder is a usage error"

# ---------------------------------------------------------------- headless
# No output at all, whichever modules the tree holds: no Qt library loaded,
# even with a Qt platform named.
QT_QPA_PLATFORM=offscreen tolvane --headless --program-dir "$mine" </dev/null \
  >"$work/headless.out" 2>"$work/monitor.err" & pid=$!
wait_for 20 test -S "$endpoint" || { cat "$work/monitor.err"; fail "headless: no endpoint"; }
tolsend 'a line of the headless run'
maps="$(maps_of)"
[[ "$maps" != *libQt6* && "$maps" == "$usr/lib/"*"/tolvane/libtolvane-term.so" ]] ||
  fail "the headless run maps more than the tree's terminal module: $maps"
tolsend '!quit'
wait "$pid" || fail "the headless monitor ended with $?"
pid=""
grep -qx 'a line of the headless run' "$work/headless.out" || fail "headless: no log line on standard output"
ok "a headless run logs to standard output and loads no Qt library"

if [[ "$frontend" == terminal ]]; then
  set +e
  QT_QPA_PLATFORM=offscreen tolvane --frontend qt </dev/null >/dev/null 2>"$work/err"; rc=$?
  set -e
  [[ $rc -eq 1 && "$(cat "$work/err")" == *"install tolvane-qt"* ]] ||
    fail "--frontend qt without the desktop module: rc=$rc, $(cat "$work/err")"
  ok "--frontend qt without the desktop module names the package that brings it"
fi

# ---------------------------------------------------------------- WpLocate
[[ "$(WpLocate '<WP_DESKTOP>')" == "$XDG_DESKTOP_DIR" ]] || fail "WpLocate <WP_DESKTOP>"
ok "WpLocate finds the desktop"

# ---------------------------------------------------------------- the manual
[[ -f "$usr/share/doc/tolvane/tolvane.html" ]] || fail "no manual in the doc directory"
for page in tolvane tolsend WpLocate; do
  out="$(MANWIDTH=80 man -l "$usr/share/man/man1/$page.1.gz" 2>&1)" || fail "man -l $page"
  [[ "$out" == *"NAME"*"$page"*"SYNOPSIS"*"EXIT STATUS"* ]] || fail "man page of $page: $out"
done
ok "the manual pages render"
