#!/usr/bin/env bash
# Unattended runs of the built monitor on copies of the kit:
# - answers files that cannot be used end the start at once: one line on
#   standard error naming FILE:LINE, exit status 2, no endpoint, no script;
# - a user runs a sequence that asks a question and installs an application
#   on the X display with --record; the recording, replayed --headless
#   without any display on a fresh copy of the kit, gives the same installed
#   files;
# - the exit statuses of headless runs: done, stopped, failed, unanswered.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
# The user's pages are found as a screen reader finds them.
tol_desktop_session "$0" "$@"

work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; tol_a11y_stop; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
unset QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

# A fresh kit with a sequence that asks before it installs, and applications
# going to APPS. Sets kit and run for the monitor to use.
new_kit() { # NAME APPS
  kit="$work/$1/kit" run="$work/$1/run"
  mkdir -p "$run" "$work/$1/start"
  chmod 700 "$run"
  cp -R "$src/kit" "$kit"
  echo "installDir=$2" > "$kit/appsettings.txt"
  cat > "$kit/Confirmed Viewer.seq" <<'EOF'
TITLE Confirmed Viewer
TARGET installed
CONFIRM Install the sample viewer now?
APP Sample Viewer
UNPACK archives/viewer.tar.gz
COPY files/viewer.cfg viewer/etc/viewer.cfg
EOF
  export TOLVANE_RUNTIME_DIR="$run" TOLVANE_PROGRAM_DIR="$kit"
}
entries() { grep -c '^\[' "$1" 2>/dev/null || true; }

# ---------------------------------------------------------------- unusable files
new_kit probe "$work/probe-apps"
# A catalogue script that leaves a trace if anything starts it.
printf '/* probe */\n"touch" "%s"\nreturn 0\n' "$work/probe/started" > "$kit/ApplicationEd.cmd"
cases=(
  "missing.ini||missing.ini: cannot be read"
  "kind.ini|[query]\ntitle = A\nanswer = x\n\n[quiz]\ntitle = B\nanswer = y\n|kind.ini:5: unknown page kind \"quiz\""
  "twice.ini|[okcancel]\ntitle = Go\nanswer = OK\n[okcancel]\ntitle = Go\nanswer = Cancel\n|twice.ini:4: [okcancel] \"Go\" is given twice (first at line 1)"
  "bad.ini|[query]\ntitle = A\nanswer\n|bad.ini:3: expected"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name text want <<< "$c"
  [[ -n "$text" ]] && printf "$text" > "$work/probe/$name"
  set +e
  ( cd "$work/probe/start" && timeout 20 "$bin/tolvane" --answers "$work/probe/$name" 2> "$work/probe/err" )
  rc=$?
  set -e
  [[ $rc -eq 2 ]] || fail "$name: exit status $rc, not 2"
  [[ $(wc -l < "$work/probe/err") -eq 1 ]] || fail "$name: not one line: $(cat "$work/probe/err")"
  grep -qF "$work/probe/$want" "$work/probe/err" || fail "$name: said $(cat "$work/probe/err")"
done
# Files that are no answers file at all, and an answer the page could never give.
mkdir "$work/probe/adir.ini"
head -c 100000 /dev/zero | tr '\0' 'x' > "$work/probe/noline.ini"
printf '[okcancel]\ntitle = Go\nanswer = Yes\n' > "$work/probe/yes.ini"
for c in "$work/probe/adir.ini|$work/probe/adir.ini: is a directory, not a regular file" \
         "/dev/zero|/dev/zero: is a character device, not a regular file" \
         "$work/probe/noline.ini|$work/probe/noline.ini:1: a line longer than 64 KiB" \
         "$work/probe/yes.ini|$work/probe/yes.ini:1: [okcancel] \"Go\": the page answers OK or Cancel"; do
  file="${c%%|*}" want="${c#*|}"
  set +e
  ( cd "$work/probe/start" && timeout 20 "$bin/tolvane" --headless --answers "$file" \
      --sequence "Confirmed Viewer" --exit-when-done 2> "$work/probe/err" )
  rc=$?
  set -e
  [[ $rc -eq 2 ]] || fail "$file: exit status $rc, not 2"
  grep -qF "tolvane: $want" "$work/probe/err" || fail "$file: said $(cat "$work/probe/err")"
done
[[ -z "$(ls -A "$run")" ]] || fail "the runtime directory was used: $(ls -A "$run")"
# A command a script had started could outlive the monitor for a moment.
no_probe_left() { ! pgrep -f "$work/probe/started" >/dev/null; }
tol_wait_for 10 no_probe_left || fail "a script's command still runs"
[[ ! -e "$work/probe/started" ]] || fail "a script was started"
ok "unusable answers files are said as FILE:LINE with status 2, before anything starts"

# ---------------------------------------------------------------- --check-answers
# Nothing and 0 for a usable file; else every problem, one FILE:LINE line
# each, on standard output, and 2. Nothing starts either way.
printf '\xef\xbb\xbf# recorded\n[okcancel]\ntitle = Go\nanswer = Cancel\n[query]\ntitle = Caf\xc3\xa9*\nanswer = /opt\n' \
  > "$work/probe/good.ini"
printf '[okcancel]\ntitle = Go\nanswer = Yes\n[message]\ntitle = N\nanswer = OK\n[quiz]\ntitle = x\nanswer = y\n[query]\ntitle = Caf\xe9\nanswer = x\n[listpanel]\ntitle = L\nanswer = none\n' \
  > "$work/probe/bad.ini"
checks=(
  "good.ini|0|"
  "bad.ini|2|bad.ini:1: [okcancel] \"Go\": the page answers OK or Cancel, not \"Yes\"
bad.ini:7: unknown page kind \"quiz\" (query, choice, message, okcancel, timedmsg, checklist, radiolist, twopanel, editpath, listpanel)
bad.ini:11: not UTF-8 (byte 0xE9 in column 12); other bytes are written as \\xE9 in a quoted value
bad.ini:13: [listpanel] \"L\": a List page gives no answer; its entry is \"Close\", not \"none\""
  "adir.ini|2|adir.ini: is a directory, not a regular file"
  "missing.ini|2|missing.ini: cannot be read: No such file or directory"
)
for c in "${checks[@]}"; do
  IFS='|' read -r -d '' name want_rc want <<< "$c" || true
  want="${want%$'\n'}"
  set +e
  out="$(cd "$work/probe" && env -u DISPLAY timeout 20 "$bin/tolvane" --check-answers "$name" 2> "$work/probe/err")"
  rc=$?
  set -e
  [[ $rc -eq $want_rc ]] || fail "--check-answers $name: exit status $rc, not $want_rc"
  [[ "$out" == "$want" ]] || fail "--check-answers $name said: [$out], not [$want]"
  [[ ! -s "$work/probe/err" ]] || fail "--check-answers $name: on standard error: $(cat "$work/probe/err")"
done
[[ -z "$(ls -A "$run")" ]] || fail "--check-answers used the runtime directory"
ok "--check-answers: silent and 0 for a usable file, one FILE:LINE line per problem and 2"

# Option values: an option in the place of a value is named, not taken.
set +e
( cd "$work/probe/start" && env -u DISPLAY timeout 20 "$bin/tolvane" --answers --sequence X 2> "$work/probe/err" )
rc=$?
set -e
[[ $rc -eq 2 ]] || fail "--answers --sequence X: exit status $rc"
grep -qx 'tolvane: --answers needs a value (FILE), not the option --sequence' "$work/probe/err" ||
  fail "--answers --sequence X said: $(cat "$work/probe/err")"
ok "an option in the place of a value is refused naming both"

# ---------------------------------------------------------------- recorded by a user
new_kit user "$work/apps"
rec="$work/recorded.ini"
cd "$work/user/start"
tol_a11y_start
"$bin/tolvane" --record "$rec" --sequence "Confirmed Viewer" --install "Pad Writer" --exit-when-done &
pid=$!
tol_wait_window "$pid" || fail "no monitor window"
# A page is there when its tab shows, and it is a question when it has a
# Cancel button (the Query page has none).
page_is() { # TITLE yes|no
  tol_showing "page tab" "$1" || return 1
  if [[ "$2" == yes ]]; then tol_showing "push button" "Cancel"; else ! tol_showing "push button" "Cancel"; fi
}
answer_next() { # N TITLE CANCEL: presses OK on that page once it is there, then waits for the Nth answer recorded
  tol_wait_for 30 page_is "$2" "$3" || { tol_shot "$bin/unattended-failed.png"; fail "page $1 \"$2\" did not come"; }
  tol_focus
  tol_key alt+k
  tol_wait_for 15 bash -c "[[ \$(grep -c '^\[' '$rec') -ge $1 ]]" ||
    { tol_shot "$bin/unattended-failed.png"; fail "answer $1 was not recorded"; }
}
answer_next 1 "Confirmed Viewer" yes    # the sequence's question
answer_next 2 "Install Pad Writer" no   # the install folder offered on the Query page
answer_next 3 "Install Pad Writer" yes  # "Install Pad Writer 2.1 into ...?"
set +e
tol_wait_for 60 bash -c "! kill -0 $pid 2>/dev/null"
wait "$pid"; rc=$?
set -e
pid=""
[[ $rc -eq 0 ]] || fail "the interactive run ended with $rc"
[[ $(entries "$rec") -eq 3 ]] || fail "recorded: $(cat "$rec")"
grep -qx '\[okcancel\]' "$rec" && grep -qx '\[query\]' "$rec" || fail "kinds missing: $(cat "$rec")"
grep -qx "answer = $work/apps/padwriter" "$rec" || fail "folder not recorded: $(cat "$rec")"
[[ -f "$work/apps/padwriter/padwriter.ini" && -f "$kit/installed/viewer/etc/viewer.cfg" ]] ||
  fail "the interactive run installed nothing"
ok "the user's run is recorded: $(entries "$rec") answers"
mv "$work/apps" "$work/apps-by-user"
user_kit="$kit"

# ---------------------------------------------------------------- replayed headless
new_kit replay "$work/apps"
cd "$work/replay/start"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$bin/tolvane" --headless --answers "$rec" \
  --sequence "Confirmed Viewer" --install "Pad Writer" --exit-when-done > "$work/replay/out" 2> "$work/replay/err"
rc=$?
set -e
[[ $rc -eq 0 ]] || { cat "$work/replay/out" "$work/replay/err"; fail "the replay ended with $rc"; }
diff -r "$work/apps-by-user" "$work/apps" || fail "the replay installed other files"
diff -r "$user_kit/installed" "$kit/installed" || fail "the replayed sequence installed other files"
[[ $(grep -c "^answered from $rec: " "$work/replay/out") -eq 3 ]] ||
  fail "answers not logged on standard output: $(cat "$work/replay/out")"
grep -qx 'The sequence "Confirmed Viewer" ended: finished.' "$work/replay/out" || fail "no outcome line"
grep -qx "padwriter 2.1 $work/apps/padwriter" "$kit/installed-apps.txt" || fail "install not recorded"
ok "the recording replayed headless installs the same files"

# ---------------------------------------------------------------- log lines on standard output
new_kit echo "$work/apps-echo"
set +e
( cd "$work/echo/start" && env -u DISPLAY timeout 30 "$bin/tolvane" /n --headless > "$work/echo/out" 2>&1 ) &
echo_pid=$!
set -e
tol_wait_for 10 test -S "$run/pipe/tolvane" || fail "the headless monitor has no endpoint"
"$bin/tolsend" "first line" "second field"
"$bin/tolsend" "plain line"
"$bin/tolsend" '!quit'
wait "$echo_pid" || fail "the headless monitor ended with $?"
grep -qx 'first line second field' "$work/echo/out" && grep -qx 'plain line' "$work/echo/out" ||
  fail "log lines on standard output: $(cat "$work/echo/out")"
ok "headless: every log line is one line on standard output"

# ---------------------------------------------------------------- exit statuses
headless() { # STATUS ANSWERS-TEXT ARGS...: a headless run on a fresh kit ends with STATUS
  local want="$1" text="$2"; shift 2
  new_kit "status$((++nstatus))" "$work/apps-status$nstatus"
  printf "$text" > "$work/status$nstatus/a.ini"
  cat > "$kit/Broken.seq" <<'EOF'
COPY files/no-such-file somewhere
EOF
  cp "$kit/Confirmed Viewer.seq" "$kit/LOUD VIEWER.SEQ"
  set +e
  ( cd "$work/status$nstatus/start" &&
    env -u DISPLAY timeout 60 "$bin/tolvane" --headless --answers "$work/status$nstatus/a.ini" "$@" \
      > "$work/status$nstatus/out" 2>&1 )
  local rc=$?
  set -e
  [[ $rc -eq $want ]] || { cat "$work/status$nstatus/out"; fail "$* ended with $rc, not $want"; }
  ok "status $want: $*"
}
nstatus=0
confirm='[okcancel]\ntitle = Confirmed Viewer\nanswer = %s\n'
headless 0 "$(printf "$confirm" OK)" --sequence "Confirmed Viewer" --exit-when-done
headless 4 "$(printf "$confirm" Cancel)" --sequence "Confirmed Viewer" --exit-when-done
# The answer is logged before the script that gets it says what it does.
out="$work/status$nstatus/out"
[[ "$(grep -n -e '^answered from' -e 'not confirmed' "$out" | cut -d: -f2- | cut -c1-8)" == "answered
Step 1: " ]] || fail "the answer logged after the script's reaction: $(cat "$out")"
headless 6 "" --sequence "Confirmed Viewer" --exit-when-done
headless 0 "" --unanswered default --sequence "Confirmed Viewer" --exit-when-done
headless 3 "" --sequence "Broken" --exit-when-done
# A sequence file is found in the letter case it has, as on the Sequence page.
headless 0 "$(printf "$confirm" OK)" --sequence "LOUD VIEWER" --exit-when-done
headless 0 "$(printf "$confirm" OK)" --sequence "LOUD VIEWER.SEQ" --exit-when-done
headless 3 "" --sequence "No Such Sequence" --exit-when-done
headless 4 '[query]\ntitle = Install Pad Writer\nanswer = ""\n' --install "Pad Writer" --exit-when-done
headless 3 "" --install "No Such App" --exit-when-done
# An answer no such page could give is refused as the file is read, before
# the install starts, not when its page comes.
headless 2 '[query]\ntitle = Install*\nanswer = /tmp/x\n[okcancel]\ntitle = Install*\nanswer = Maybe\n' \
  --install "Pad Writer" --exit-when-done
grep -qx "tolvane: $work/status$nstatus/a.ini:4: \[okcancel\] \"Install\*\": the page answers OK or Cancel, not \"Maybe\"" \
  "$work/status$nstatus/out" || fail "the refusal was not said: $(cat "$work/status$nstatus/out")"
[[ ! -e "$work/apps-status$nstatus/padwriter" ]] || fail "the install ran"
ok "the refused entry is named before anything runs"
