#!/usr/bin/env bash
# Each front end maps its own window system and nothing of the other's: a
# run in a terminal and a headless run load no Qt library (even with a Qt
# platform named in the environment), a run on a display loads the desktop
# module. A program without its desktop module says which package brings it.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/tmux.sh"

qt_mappings() { grep -c 'libQt6' "/proc/$1/maps" || true; }
modules_of() { grep -o 'libtolvane-[a-z]*\.so' "/proc/$1/maps" | sort -u | tr '\n' ' ' || true; }
# wait_endpoint: until the monitor answers a log line.
wait_endpoint() {
  for _ in $(seq 100); do
    "$tolsend" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# ---------------------------------------------------------------- the terminal
# A Wayland session whose compositor is gone: its socket refuses the
# connection, or is not there at all. The monitor finds it out without
# loading the toolkit.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$tmp/refusing.sock"
# name | arguments | the session's Wayland display
cases=(
  "no display||"
  "--frontend terminal|--frontend terminal|"
  "a Wayland socket that refuses||$tmp/refusing.sock"
  "a Wayland socket that is not there||$tmp/missing.sock"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name args wayland <<<"$row"
  read -r -a aargs <<<"$args"
  TEST_WAYLAND="$wayland" start_monitor 80 24 "${aargs[@]}"
  pid="$(monitor_pid)"
  check "$name: no Qt library mapped" "0" "$(qt_mappings "$pid")"
  check "$name: the terminal module mapped" "libtolvane-term.so " "$(modules_of "$pid")"
  "$tolsend" '!quit'
  check "$name: ends" "0" "$(wait_exit 15)"
  tmx kill-server 2>/dev/null || true
done

# ---------------------------------------------------------------- headless
QT_QPA_PLATFORM=offscreen DISPLAY=:97 "$bin/tolvane" --headless </dev/null \
  >"$tmp/headless.out" 2>"$tmp/headless.err" &
pid=$!
wait_endpoint "a line for the headless run" || fail_now "headless: no endpoint"
check "headless: no Qt library mapped" "0" "$(qt_mappings "$pid")"
check "headless: the terminal module mapped" "libtolvane-term.so " "$(modules_of "$pid")"
# The pages' logic runs without output: an unanswered page is refused.
rc=0
"$tolsend" -w -t 10 '!okcancel Ask' 'Go on?' 2>/dev/null || rc=$?
check "headless: an unanswered page is refused" "6" "$rc"
"$tolsend" '!quit'
rc=0
wait "$pid" || rc=$?
check "headless: ends with the unanswered page's status" "6" "$rc"
check "headless: the log line on standard output" "yes" \
  "$(grep -qx 'a line for the headless run' "$tmp/headless.out" && echo yes || echo no)"
check "headless: nothing drawn" "" "$(tr -d '[:print:]\n' <"$tmp/headless.out")"

# ---------------------------------------------------------------- the desktop
QT_QPA_PLATFORM=offscreen "$bin/tolvane" </dev/null >/dev/null 2>"$tmp/qt.err" &
pid=$!
wait_endpoint "a line for the desktop run" || fail_now "desktop: no endpoint"
check "desktop: the Qt widgets mapped" "yes" \
  "$(grep -q 'libQt6Widgets' "/proc/$pid/maps" && echo yes || echo no)"
check "desktop: the desktop module mapped" "libtolvane-qt.so " "$(modules_of "$pid")"
"$tolsend" '!quit'
rc=0
wait "$pid" || rc=$?
check "desktop: ends" "0" "$rc"

# ---------------------------------------------------------------- a module missing
# The program beside one module only, as an install of one package would be.
mkdir "$tmp/solo"
cp "$bin/tolvane" "$bin/libtolvane-term.so" "$tmp/solo/"
# name | arguments | what the one line on standard error says
cases=(
  "--frontend qt|--frontend qt|desktop front end is not installed*install tolvane-qt"
  "a display chosen for itself|--program-dir $tmp|desktop front end is not installed"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name args says <<<"$row"
  read -r -a aargs <<<"$args"
  rc=0
  QT_QPA_PLATFORM=offscreen "$tmp/solo/tolvane" "${aargs[@]}" </dev/null >/dev/null \
    2>"$tmp/err" || rc=$?
  check "no desktop module, $name: exit code" "1" "$rc"
  check "no desktop module, $name: one line" "1" "$(wc -l <"$tmp/err")"
  # shellcheck disable=SC2053
  check "no desktop module, $name: says why" "yes" \
    "$([[ "$(cat "$tmp/err")" == *$says* ]] && echo yes || echo no)"
done
rm "$tmp/solo/libtolvane-term.so"
rc=0
env -u DISPLAY "$tmp/solo/tolvane" --frontend terminal </dev/null >/dev/null 2>"$tmp/err" || rc=$?
check "no terminal module: exit code" "1" "$rc"
check "no terminal module: says why" "yes" \
  "$(grep -q 'terminal front end cannot be loaded.*libtolvane-term.so' "$tmp/err" && echo yes || echo no)"
# ---------------------------------------------------------------- a module of another build
# The program beside a module it must refuse (built with another version, a
# table of another size, no entry), under either front end's name: it stops
# with one line that says why instead of calling into the module. DIR in
# what the line says stands for the program's directory.
other="is of another version of the monitor"
# name | module built | file name | arguments | environment | what the line says
cases=(
  "terminal, another version|version|libtolvane-term.so|--frontend terminal|DISPLAY=|terminal front end cannot be loaded (libtolvane-term.so $other)"
  "terminal, a table of another size|size|libtolvane-term.so|--frontend terminal|DISPLAY=|terminal front end cannot be loaded (libtolvane-term.so $other)"
  "terminal, no entry|entry|libtolvane-term.so|--frontend terminal|DISPLAY=|terminal front end cannot be loaded (DIR/libtolvane-term.so has no TolTermWindowSystem)"
  "headless, another version|version|libtolvane-term.so|--headless|DISPLAY=|terminal front end cannot be loaded (libtolvane-term.so $other)"
  "desktop, another version|version|libtolvane-qt.so|--frontend qt|QT_QPA_PLATFORM=offscreen|(libtolvane-qt.so $other)"
  "desktop, a table of another size|size|libtolvane-qt.so|--frontend qt|QT_QPA_PLATFORM=offscreen|(libtolvane-qt.so $other)"
  "desktop chosen for itself, no entry|entry|libtolvane-qt.so||QT_QPA_PLATFORM=offscreen|DIR/libtolvane-qt.so has no TolQtWindowSystem"
)
n=0
for row in "${cases[@]}"; do
  IFS='|' read -r name kind file args envs says <<<"$row"
  read -r -a aargs <<<"$args"
  n=$((n + 1))
  dir="$tmp/other.$n"
  mkdir "$dir"
  cp "$bin/tolvane" "$dir/"
  cp "$bin/othermodules/$kind/libtolvane-term.so" "$dir/$file"
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$envs" "$dir/tolvane" --program-dir "$tmp" \
    "${aargs[@]}" </dev/null >/dev/null 2>"$tmp/err" || rc=$?
  check "$name: exit code" "1" "$rc"
  check "$name: one line" "1" "$(wc -l <"$tmp/err")"
  check "$name: says why" "yes" "$(grep -qF "${says//DIR/$dir}" "$tmp/err" && echo yes || echo no)"
done
finish
