#!/usr/bin/env bash
# How a headless run with --exit-when-done says it ended: the outcome word
# the kit's script returned and the exit status it gives; a word the monitor
# does not know, or none, is named with the words it expects; a sequence
# that is not there is said with the program directory and the sequences it
# holds.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tol_private_dirs "$work"
fail() { echo "FAIL: $*"; exit 1; }
seqwords='("finished", "stopped", "failed" or "refused")'
appwords='("installed", "cancelled", "failed" or "unknown")'
prog="$TOLVANE_PROGRAM_DIR"

# Each row: what the script returns (a REXX expression; "-" for a program
# directory without sequences), the option and its name, the line the run
# ends with, the exit status.
cases=(
  "'finished'|--sequence|Short|The sequence \"Short\" ended: finished.|0"
  "'stopped'|--sequence|Short|The sequence \"Short\" ended: stopped.|4"
  "'failed'|--sequence|Short|The sequence \"Short\" ended: failed.|3"
  "'refused'|--sequence|Short|The sequence \"Short\" ended: refused.|3"
  "'ok'|--sequence|Short|The sequence \"Short\" ended: \"ok\" is not an outcome word $seqwords; the run counts as failed.|3"
  "'Finished'|--sequence|Short|The sequence \"Short\" ended: \"Finished\" is not an outcome word $seqwords; the run counts as failed.|3"
  "''|--sequence|Short|The sequence \"Short\" ended: its script returned no outcome word $seqwords; the run counts as failed.|3"
  "'finished'|--sequence|short|There is no sequence \"short\" to start in $prog; names match in their letter case: did you mean \"Short\"?|3"
  "'finished'|--sequence|Note Pad|There is no sequence \"Note Pad\" to start in $prog; the sequences there: \"Other\" and \"Short\".|3"
  "-|--sequence|Short|There is no sequence \"Short\" to start in $prog: it holds no sequence file (NAME.seq).|3"
  "'installed'|--install|Pad|The install of \"Pad\" ended: installed.|0"
  "'cancelled'|--install|Pad|The install of \"Pad\" ended: cancelled.|4"
  "'done'|--install|Pad|The install of \"Pad\" ended: \"done\" is not an outcome word $appwords; the run counts as failed.|3"
)
for c in "${cases[@]}"; do
  IFS='|' read -r result option name want status <<<"$c"
  rm -rf "$prog" && mkdir -p "$prog"
  if [[ "$result" != - ]]; then
    printf "/* the run's outcome */\nreturn %s\n" "$result" >"$prog/tolbatch.cmd"
    printf "/* an install's outcome */\nreturn %s\n" "$result" >"$prog/ApplicationEd.cmd"
    printf 'LOG one\n' >"$prog/Short.seq"
    printf 'LOG two\n' >"$prog/Other.seq"
  fi
  chmod -R go-w "$prog"
  set +e
  (cd "$work" && env -u DISPLAY timeout 60 "$bin/tolvane" /n --headless "$option" "$name" \
     --exit-when-done >"$work/out" 2>"$work/err")
  rc=$?
  set -e
  [[ "$(tail -n 1 "$work/out")" == "$want" ]] ||
    fail "$option $name returning $result: the last line is
  $(tail -n 1 "$work/out")
not
  $want"
  [[ $rc -eq $status ]] || fail "$option $name returning $result: exit status $rc, not $status"
  echo "ok: $option $name, $result: status $rc, $(tail -n 1 "$work/out")"
done
