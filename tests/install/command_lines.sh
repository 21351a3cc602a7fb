#!/usr/bin/env bash
# Each program's --help, --version, usage errors and exit codes, from one
# table. No monitor runs: every row is answered by the program alone.
set -euo pipefail
bin="${TOLVANE_BINARY_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/Desktop" && mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_DESKTOP_DIR="$work/home/Desktop" TOLVANE_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen

# exit code | stream that must hold the text (out, err, none: both empty) |
# text (a shell pattern) | program and arguments, separated by blanks
table=(
  "0|out|Usage: tolvane *--program-dir DIR*Exit status:*6 *unanswered*Environment:*TOLVANE_LOG_FILE*|tolvane --help"
  "2|err|tolvane: --answers needs a value (FILE), not the option --sequence*|tolvane --answers --sequence X"
  "2|out|missing.ini: cannot be read: No such file or directory|tolvane --check-answers missing.ini"
  "0|out|Tolvane Special v0.67|tolvane --version"
  "2|err|*unknown option --bogus*Usage: tolvane*|tolvane --bogus"
  "2|err|*unknown option -x*|tolvane /n -x"
  "2|err|*--program-dir needs a value*|tolvane --program-dir"
  "2|err|*bad value for --program-dir*|tolvane --program-dir /nonexistent/folder"
  "2|err|*unknown option --help=1*|tolvane --help=1"
  "0|out|Tolvane Special v0.67|tolvane --program-dir=$work --version"
  "0|out|Tolvane Special v0.67|tolvane /N --program-dir $work --version"
  "0|out|Usage: WpLocate <object id>*--help*--version*Exit status*2 *usage error*Environment*|WpLocate --help"
  "0|out|WpLocate 0.67|WpLocate --version"
  "2|err|WpLocate: unknown option --bogus*usage: WpLocate <object id>|WpLocate --bogus"
  "2|err|*unknown option -h*|WpLocate -h"
  "2|out|usage: WpLocate <object id>|WpLocate"
  "2|out|usage: WpLocate <object id>|WpLocate --"
  "1|err|WpLocate: no object with the id <NO_SUCH>|WpLocate <NO_SUCH>"
  "0|out|$XDG_DESKTOP_DIR|WpLocate <WP_DESKTOP> --bogus"
  "0|out|$XDG_DESKTOP_DIR|WpLocate -- <WP_DESKTOP>"
  "0|out|Usage: tolsend *Exit status:*8 *bound form*Environment:*TOLVANE_RUNTIME_DIR*|tolsend --help"
  "0|out|tolsend v0.67|tolsend --version"
  "2|err|tolsend: no TEXT to send*Usage: tolsend*|tolsend"
  "2|err|*unknown option '--bogus'*Usage: tolsend*|tolsend --bogus"
  "2|err|*--answer needs an ID and an ANSWER*|tolsend --answer 3"
  "2|err|*not a page id: 'x'*|tolsend --answer x OK"
  "2|err|*--pending takes no TEXT*|tolsend --pending hello"
  "1|err|tolsend: *|tolsend --pending"
  "2|err|*-t needs a number*|tolsend -t"
  "2|err|*not a number of seconds: 'soon'*|tolsend -w -t soon hello"
  "1|err|tolsend: *|tolsend hello"
  "1|err|tolsend: *|tolsend -w -t 1 !query T"
)

failed=0
for row in "${table[@]}"; do
  IFS='|' read -r want stream pattern command <<<"$row"
  read -r -a args <<<"$command"
  set +e
  "$bin/${args[0]}" "${args[@]:1}" >"$work/out" 2>"$work/err" </dev/null
  rc=$?
  set -e
  out="$(cat "$work/out")"
  err="$(cat "$work/err")"
  case "$stream" in
    out) text="$out"; other="$err" ;;
    err) text="$err"; other="$out" ;;
  esac
  # shellcheck disable=SC2053 # the pattern is meant to match
  if [[ $rc -ne $want || $text != $pattern || -n "$other" ]]; then
    echo "FAIL: $command: exit $rc (want $want)"
    echo "  stdout: $out"
    echo "  stderr: $err"
    failed=1
  else
    echo "ok: $command -> $rc"
  fi
done
exit $failed
