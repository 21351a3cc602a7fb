#!/usr/bin/env bash
# The options of each program, as its --help lists them from its option
# table, against its manual page and its bash completion: every option in
# each of them and nothing else, the values of a closed set completed as
# --help names them, each --help within 80 columns in one style; and the
# completion of a page command used in an interactive shell as a user
# types it.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
work="$(mktemp -d)"
sock="$work/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
failures=0
check() { # NAME EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

# The option words of a --help, above its exit statuses: each entry's left
# part (indented by two or six blanks, up to two blanks or the line's end),
# split at ", ", the first word of each.
help_options() { # PROGRAM
  "$bin/$1" --help | awk '
    /^Exit status:/ { exit }
    /^(  |      )[-\/]/ {
      left = $0; sub(/^ +/, "", left); sub(/  .*/, "", left)
      n = split(left, parts, ", ")
      for (i = 1; i <= n; i++) { split(parts[i], w, " "); print w[1] }
    }' | sort -u
}
# The value of OPTION as --help shows it ("qt|terminal", "FILE"), or nothing.
help_value() { # PROGRAM OPTION
  "$bin/$1" --help | awk -v o="$2" '
    /^Exit status:/ { exit }
    /^(  |      )[-\/]/ {
      left = $0; sub(/^ +/, "", left); sub(/  .*/, "", left)
      n = split(left, parts, ", ")
      for (i = 1; i <= n; i++) { split(parts[i], w, " "); if (w[1] == o) print w[2] }
    }'
}
# The options a manual page documents in its tagged lists: ".It Fl x", the
# "Fl" after a comma too, and ".It Cm /n".
man_options() { # PAGE
  grep '^\.It ' "$src/packaging/man/$1.1" | grep -E '(^\.It |, )(Fl|Cm /)' |
    sed -E 's/^\.It //; s/ , /\n/g' | sed -E '/^(Fl|Cm \/)/!d' |
    sed -E 's/^Cm (\/[a-z]+).*/\1/; s/^Fl$/-/; s/^Fl ([^ ]*).*/-\1/; s/\\-/-/g' | sort -u
}
# What the completion offers for the words of a command line, the last one
# the word being completed.
complete_words() { # PROGRAM WORD...
  local prog="$1"
  shift
  bash -c '
    source "$1/packaging/completion/$2"
    shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
    fn=$(complete -p "$1" | sed -E "s/.*-F ([^ ]+).*/\1/")
    "$fn" 2>/dev/null
    printf "%s\n" "${COMPREPLY[@]}"' _ "$src" "$prog" "$prog" "$@" | sed '/^$/d' | sort -u
}
completed_options() { # PROGRAM
  { complete_words "$1" -; complete_words "$1" /; complete_words "$1" ""; } |
    grep -E '^(-|/)' | sort -u
}

for prog in tolvane tolsend WpLocate; do
  help="$("$bin/$prog" --help)"
  check "$prog --help: starts with Usage:" "Usage: $prog" "$(head -1 <<<"$help" | cut -d' ' -f1-2)"
  check "$prog --help: within 80 columns" "" "$(awk 'length($0) > 80' <<<"$help")"
  check "$prog --help: exit statuses and environment" "Exit status: Environment:" \
    "$(grep -xE 'Exit status:|Environment:' <<<"$help" | paste -sd' ')"
  opts="$(help_options "$prog")"
  [[ $(wc -l <<<"$opts") -ge 3 ]] || check "$prog --help: options found" "3 or more" "$opts"
  check "$prog: the manual page documents the options of --help" "$opts" "$(man_options "$prog")"
  check "$prog: the completion offers the options of --help" "$opts" "$(completed_options "$prog")"
  # A value of a closed set, "a|b|c", is completed as exactly those words.
  for o in $opts; do
    value="$(help_value "$prog" "$o")"
    [[ "$value" == *"|"* ]] || continue
    check "$prog $o: its values completed" "$(tr '|' '\n' <<<"$value" | sort)" \
      "$(complete_words "$prog" "$o" "")"
  done
done

# Values that depend on the machine: files, folders, the sequences of the
# program directory a command line names.
mkdir -p "$work/kit" "$work/answers.d"
touch "$work/kit/Sample Viewer.seq" "$work/kit/LOUD.SEQ" "$work/kit/notes.txt" "$work/a.ini"
check "tolvane --sequence: the sequences of --program-dir" "$(printf 'LOUD\nSample\\ Viewer')" \
  "$(complete_words tolvane --program-dir "$work/kit" --sequence "")"
check "tolvane --sequence: the sequences of TOLVANE_PROGRAM_DIR" 'Sample\ Viewer' \
  "$(TOLVANE_PROGRAM_DIR="$work/kit" complete_words tolvane --sequence S)"
for o in --answers --check-answers --record --log-file; do
  check "tolvane $o: files" "$work/a.ini" "$(complete_words tolvane "$o" "$work/a.")"
done
check "tolvane --program-dir: folders" "$work/answers.d" \
  "$(complete_words tolvane --program-dir "$work/answers")"
check "tolsend: page commands quoted, open for their fields" "'!okcancel " \
  "$(complete_words tolsend '!okc')"
check "tolsend: a command without fields quoted whole" "'!quit'" "$(complete_words tolsend '!qui')"
check "tolsend: !log and !bound offered" "'!bound 
'!log " "$({ complete_words tolsend '!lo'; complete_words tolsend '!bo'; } | sort)"

# In an interactive shell, where a bare "!" is history expansion: the
# completed command runs as typed.
cat > "$work/rc" <<EOF
PS1='$ '
source "$src/packaging/completion/tolsend"
tolsend() { printf '[%s]' "\$@" > "$work/args"; }
EOF
tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 10 \
  "env -i HOME=$HOME TERM=xterm PATH=/usr/bin:/bin bash --rcfile $work/rc -i"
for _ in $(seq 50); do [[ "$(tmux -S "$sock" capture-pane -p)" == *'$ '* ]] && break; sleep 0.1; done
tmux -S "$sock" send-keys "tolsend -w !okc" Tab
# The completion has been put on the command line.
for _ in $(seq 50); do [[ "$(tmux -S "$sock" capture-pane -p)" == *'!okcancel '* ]] && break; sleep 0.1; done
tmux -S "$sock" send-keys "Go on?' 'Shall we?'" Enter
for _ in $(seq 50); do [[ -s "$work/args" ]] && break; sleep 0.1; done
check "interactive: tolsend -w !okc<Tab> runs" "[-w][!okcancel Go on?][Shall we?]" \
  "$(cat "$work/args" 2>/dev/null || tmux -S "$sock" capture-pane -p)"

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
