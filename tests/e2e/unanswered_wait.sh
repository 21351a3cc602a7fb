#!/usr/bin/env bash
# --unanswered wait: a page without an entry waits, says so in the run's
# output, and is answered from another shell. In a headless monitor that
# runs a sequence with --record and in a desktop monitor on the X display:
# - tolsend --pending lists every waiting page, in the order asked, with its
#   text and answers indented below it; nothing pending is no output;
# - tolsend --answer refuses an answer the page could never give (exit 9)
#   and an id no page has (exit 10), and leaves the page waiting;
# - an answer given goes to the script that asked, as a user's would, and
#   the recording has it.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }
tolsend="$bin/tolsend"

wait_for() { # SECONDS COMMAND...: until the command succeeds
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    "${@:2}" && return 0
    sleep 0.1
  done
  return 1
}
has_pending() { [[ $("$tolsend" --pending 2>/dev/null | grep -c $'^[0-9]*\t') -ge $1 ]]; }
pending_id() { # KIND: the id of the waiting page of that kind
  "$tolsend" --pending | awk -F'\t' -v k="$1" 'NF == 3 && $2 == k { print $1 }'
}
expect_rc() { # WANT NAME COMMAND...
  local want="$1" name="$2" rc=0
  shift 2
  "$@" > "$work/out" 2> "$work/err" || rc=$?
  [[ $rc -eq $want ]] || fail "$name: exit status $rc, not $want ($(cat "$work/err"))"
}

# ---------------------------------------------------------------- headless, a sequence
tol_private_dirs "$work/headless" "$work/headless/kit"
cp -R "$src/kit/." "$TOLVANE_PROGRAM_DIR/"
cat > "$TOLVANE_PROGRAM_DIR/Confirmed Viewer.seq" <<'EOF'
TITLE Confirmed Viewer
TARGET installed
CONFIRM Install the sample viewer now?
APP Sample Viewer
UNPACK archives/viewer.tar.gz
EOF
rec="$work/headless/rec.ini"
( cd "$work/headless" && env -u DISPLAY -u WAYLAND_DISPLAY "$bin/tolvane" --headless \
    --unanswered wait --record "$rec" --sequence "Confirmed Viewer" --exit-when-done \
    > "$work/headless/stdout" 2>&1 ) &
pid=$!
wait_for 60 has_pending 1 || fail "no page waits: $(cat "$work/headless/stdout")"
id="$(pending_id okcancel)"
[[ -n "$id" ]] || fail "no okcancel page listed: $("$tolsend" --pending)"
want="$(printf '%s\tokcancel\tConfirmed Viewer\n  Install the sample viewer now?\n  choice: OK\n  choice: Cancel' "$id")"
[[ "$("$tolsend" --pending)" == "$want" ]] || fail "--pending: [$("$tolsend" --pending)]"
grep -qxF "waiting for an answer: okcancel \"Confirmed Viewer\" (id $id; tolsend --pending shows it, tolsend --answer $id ANSWER gives it)" \
  "$work/headless/stdout" || fail "standard output: $(cat "$work/headless/stdout")"
ok "headless: the page waits, says so on standard output and is listed with its answers"

expect_rc 9 "an answer the page cannot give" "$tolsend" --answer "$id" Maybe
grep -qx 'tolsend: refused: the page answers OK or Cancel' "$work/err" || fail "said: $(cat "$work/err")"
expect_rc 10 "an id no page has" "$tolsend" --answer 999 OK
grep -qx 'tolsend: no page waits for an answer with the id 999' "$work/err" || fail "said: $(cat "$work/err")"
expect_rc 2 "an id that is no number" "$tolsend" --answer x1 OK
[[ -n "$(pending_id okcancel)" ]] || fail "the page went after refused answers"
ok "headless: refused answers leave the page waiting (exit 9, 10 and 2)"

expect_rc 0 "the answer" "$tolsend" --answer "$id" OK
[[ ! -s "$work/out" ]] || fail "--answer printed: $(cat "$work/out")"
set +e
wait "$pid"; rc=$?
set -e
pid=""
[[ $rc -eq 0 ]] || fail "the run ended with $rc: $(cat "$work/headless/stdout")"
[[ -f "$TOLVANE_PROGRAM_DIR/installed/viewer/doc/README.txt" ]] || fail "nothing installed"
grep -qx "answered with tolsend --answer: okcancel Confirmed Viewer" "$work/headless/stdout" ||
  fail "the answer was not logged"
want='# Install the sample viewer now?
# choice: OK
# choice: Cancel
[okcancel]
title = Confirmed Viewer
answer = OK'
[[ "$(grep -v '^# Answers recorded' "$rec" | sed '/./,$!d')" == "$want" ]] || fail "recorded: $(cat "$rec")"
ok "headless: the answer given runs the sequence to its end, and is recorded with the page's text"

# ---------------------------------------------------------------- desktop, two pages
[[ -n "${DISPLAY:-}" ]] || fail "needs an X display"
tol_private_dirs "$work/desktop"
( cd "$work/desktop" && "$bin/tolvane" /n --frontend qt --unanswered wait > "$work/desktop/stdout" 2>&1 ) &
pid=$!
tol_wait_endpoint "$TOLVANE_RUNTIME_DIR" "$pid" || fail "the desktop monitor has no endpoint"
expect_rc 0 "nothing pending" "$tolsend" --pending
[[ ! -s "$work/out" ]] || fail "--pending with nothing pending printed: $(cat "$work/out")"
"$tolsend" -w '!query Target folder' /opt/apps 'Where to?' D > "$work/desktop/a1" &
ask1=$!
wait_for 30 has_pending 1 || fail "the query does not wait"
"$tolsend" -w '!checklist Parts' 'Tick the parts' 'Parts:' alpha '!beta' gamma > "$work/desktop/a2" &
ask2=$!
wait_for 30 has_pending 2 || fail "the checklist does not wait"
q="$(pending_id query)" c="$(pending_id checklist)"
[[ -n "$q" && -n "$c" && $q -lt $c ]] || fail "ids: query $q, checklist $c"
want="$(printf '%s\tquery\tTarget folder\n  Where to?\n  default: /opt/apps\n  answer: a line of text of at most 250 characters\n%s\tchecklist\tParts\n  Tick the parts\n  Parts:\n  item: alpha\n  item: beta\n  item: gamma\n  answer: the ticked items joined with ";" in list order' "$q" "$c")"
[[ "$("$tolsend" --pending)" == "$want" ]] || fail "--pending: [$("$tolsend" --pending)]"
ok "desktop: two waiting pages listed in the order asked"

expect_rc 9 "items out of order" "$tolsend" --answer "$c" 'gamma;alpha'
grep -q 'not items of this list' "$work/err" || fail "said: $(cat "$work/err")"
expect_rc 9 "a query answer too long" "$tolsend" --answer "$q" "$(printf '%0251d' 0)"
expect_rc 0 "the checklist" "$tolsend" --answer "$c" 'alpha;gamma'
wait "$ask2" || fail "the checklist's asker ended with $?"
[[ "$(cat "$work/desktop/a2")" == 'alpha;gamma' ]] || fail "the checklist's asker got $(cat "$work/desktop/a2")"
[[ "$(pending_id query)" == "$q" && -z "$(pending_id checklist)" ]] || fail "left: $("$tolsend" --pending)"
expect_rc 0 "the query" "$tolsend" --answer "$q" '/srv/x y'
wait "$ask1" || fail "the query's asker ended with $?"
[[ "$(cat "$work/desktop/a1")" == '/srv/x y' ]] || fail "the query's asker got $(cat "$work/desktop/a1")"
[[ -z "$("$tolsend" --pending)" ]] || fail "still pending: $("$tolsend" --pending)"
ok "desktop: each asker gets its answer as a user's, through the page"
tol_quit_and_wait "$pid"
pid=""
[[ $tol_rc -eq 0 ]] || fail "the desktop monitor ended with $tol_rc"
