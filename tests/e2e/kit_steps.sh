#!/usr/bin/env bash
# The sample runner's asking steps, headless with an answers file: ASK (a
# Query page; the answer to "target" is where later steps write), CHOOSE (a
# Checklist or a Radiolist page), IF (a step that depends on an answer),
# %name% in later texts, and RUN (a REXX or a shell script of the kit,
# judged by owner and mode); a sequence that uses them wrongly is refused
# with its line before anything runs.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tol_private_dirs "$work"
fail() { echo "FAIL: $*"; exit 1; }
prog="$TOLVANE_PROGRAM_DIR"
out="$work/out-folder"
export TOLSEND="$bin/tolsend"

q='[query]\ntitle = T\nanswer = '
ck='[checklist]\ntitle = T\nanswer = '
rl='[radiolist]\ntitle = T\nanswer = '
# Each row: name | the sequence's steps after "TITLE T" | the answers file |
# the exit status | a line the run logs | a file below $out and its text,
# or "!PATH" for a file below the kit that must not be there ("-": none).
cases=(
  "ask target|ASK target FOLDER %target% Where?\nWRITE a.txt hello|$q$out|0|Step 1: installing into $out.|a.txt=hello"
  "ask target, the default not made|ASK target FOLDER %target% Where?\nWRITE a.txt hello|$q$out|0|Sequence \"T\" started: 2 steps.|!installed"
  "ask target empty|ASK target FOLDER - Where?\nWRITE a.txt hello|$q|4|Step 1: no folder was given; the sequence stops.|-"
  "ask target climbing|ASK target FOLDER - Where?\nWRITE a.txt hello|$q$out/../x|3|Step 1 failed: the folder \"$out/../x\" must not climb with \"..\".|-"
  "ask a text|ASK target FOLDER - Where?\nASK who TEXT nobody Your name?\nWRITE a.txt made for %who% in %target%|$q$out\n[query]\ntitle = T\noccurrence = 2\nanswer = Ann Lee|0|Step 2: who is \"Ann Lee\".|a.txt=made for Ann Lee in $out"
  "ask unanswered|ASK target FOLDER - Where?\nWRITE a.txt hello|[okcancel]\ntitle = T\nanswer = OK|6|unanswered in an unattended run (no entry): query T|-"
  "choose any|ASK target FOLDER - Where?\nCHOOSE parts ANY Docs,Samples,!Extras Which parts?\nIF parts Docs WRITE docs.txt d\nIF parts Extras WRITE extras.txt e|$q$out\n${ck}Docs;Samples|0|Step 4: skipped, since parts does not hold Extras.|docs.txt=d"
  "choose any ticked|ASK target FOLDER - Where?\nCHOOSE parts ANY Docs,!Extras Which parts?\nIF parts Extras WRITE extras.txt e|$q$out\n${ck}Docs;Extras|0|Step 2: parts is \"Docs;Extras\".|extras.txt=e"
  "choose one|ASK target FOLDER - Where?\nCHOOSE look ONE Plain,!Fancy Which look?\nIF look Plain WRITE plain.txt p\nIF look Fancy WRITE look.txt %look%|$q$out\n${rl}Fancy|0|Step 3: skipped, since look does not hold Plain.|look.txt=Fancy"
  "run rexx|ASK target FOLDER - Where?\nRUN good.cmd one two|$q$out|0|good.cmd got one two for $out|made.txt=by good.cmd"
  "run rexx result|ASK target FOLDER - Where?\nRUN bad.cmd|$q$out|3|Step 2 failed: bad.cmd returned \"no space left\".|-"
  "run rexx error|ASK target FOLDER - Where?\nRUN broken.cmd|$q$out|3|Step 2 failed: broken.cmd stopped with REXX error 41.|-"
  "run shell|ASK target FOLDER - Where?\nRUN good.sh 'one' two|$q$out|0|good.sh got 2 words: 'one' two|sh.txt=$out"
  "run shell status|ASK target FOLDER - Where?\nRUN bad.sh|$q$out|3|Step 2 failed (code 7): bad.sh is unhappy|-"
  "run untrusted|ASK target FOLDER - Where?\nRUN open.sh|$q$out|3|Step 2 failed: the script $prog/open.sh is refused: group or others may write it.|-"
  "run missing|ASK target FOLDER - Where?\nRUN gone.sh|$q$out|3|Step 2 failed: there is no script $prog/gone.sh.|-"
  "if unknown name|IF parts Docs WRITE a.txt x|$q|3|T.seq, line 2: IF names \"parts\", which no ASK or CHOOSE before it answers.|-"
  "if before its choice|IF parts Docs WRITE a.txt x\nCHOOSE parts ANY Docs Which?|$q|3|T.seq, line 2: IF names \"parts\", which no ASK or CHOOSE before it answers.|-"
  "if of if|CHOOSE parts ANY Docs Which?\nIF parts Docs IF parts Docs LOG x|$q|3|T.seq, line 3: an IF step cannot depend on another IF.|-"
  "if a bad step|CHOOSE parts ANY Docs Which?\nIF parts Docs COPY /etc/passwd x|$q|3|T.seq, line 3: the path \"/etc/passwd\" must be relative.|-"
  "ask bad kind|ASK where PLACE - Where?|$q|3|T.seq, line 2: ASK takes FOLDER, FILE or TEXT after its name.|-"
  "ask no question|ASK where FOLDER|$q|3|T.seq, line 2: ASK needs a default (or \"-\") and a question.|-"
  "choose bad mode|CHOOSE parts SOME a,b Which?|$q|3|T.seq, line 2: CHOOSE takes ANY or ONE after its name.|-"
  "choose empty item|CHOOSE parts ANY a,,b Which?|$q|3|T.seq, line 2: CHOOSE needs its items, separated by commas without blanks.|-"
  "run other kind|RUN tool.py|$q|3|T.seq, line 2: RUN takes a .cmd, .rex, .rexx or .sh script.|-"
  "run climbing|RUN ../x.sh|$q|3|T.seq, line 2: the path \"../x.sh\" must not climb with \"..\".|-"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name steps answers status line file <<<"$c"
  rm -rf "$prog" "$out" && mkdir -p "$prog"
  cp "$src/kit/tolbatch.cmd" "$prog/"
  printf 'TITLE T\n%b\n' "$steps" >"$prog/T.seq"
  printf '%b\n' "$answers" >"$work/answers.ini"
  cat >"$prog/good.cmd" <<'EOF'
/* good.cmd: notes its arguments and writes into the target folder */
parse arg words
target = value('TOLVANE_TARGET', , 'ENVIRONMENT')
call TolLog 'good.cmd got' words 'for' target
call lineout target'/made.txt', 'by good.cmd'
call lineout target'/made.txt'
return 0
EOF
  printf "/* bad.cmd */\nreturn 'no space left'\n" >"$prog/bad.cmd"
  printf "/* broken.cmd */\nsay 1 + 'a'\nreturn 0\n" >"$prog/broken.cmd"
  cat >"$prog/good.sh" <<'EOF'
"$TOLSEND" --log "good.sh got $# words: $*"
echo "$TOLVANE_TARGET" >"$TOLVANE_TARGET/sh.txt"
EOF
  printf 'echo "bad.sh is unhappy" >&2\nexit 7\n' >"$prog/bad.sh"
  printf 'exit 0\n' >"$prog/open.sh"
  chmod -R go-w "$prog"
  chmod g+w "$prog/open.sh"
  set +e
  (cd "$work" && env -u DISPLAY timeout 60 "$bin/tolvane" /n --headless --answers "$work/answers.ini" \
     --sequence T --exit-when-done >"$work/log" 2>"$work/err")
  rc=$?
  set -e
  grep -qxF -- "$line" "$work/log" || { cat "$work/log"; fail "$name: no line: $line"; }
  [[ $rc -eq $status ]] || { cat "$work/log"; fail "$name: exit status $rc, not $status"; }
  if [[ "$file" == !* ]]; then
    [[ ! -e "$prog/${file#!}" ]] || fail "$name: $prog/${file#!} was made"
  elif [[ "$file" != - ]]; then
    [[ "$(cat "$out/${file%%=*}" 2>/dev/null)" == "${file#*=}" ]] ||
      fail "$name: $out/${file%%=*} holds [$(cat "$out/${file%%=*}" 2>/dev/null)], not [${file#*=}]"
  fi
  echo "ok: $name: status $rc, $line"
done
