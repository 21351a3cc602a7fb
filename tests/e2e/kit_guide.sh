#!/usr/bin/env bash
# The worked example of docs/kits.md, built from the guide's own text: every
# "File: PATH" block is a file of the kit, the files it names from the
# sample kit are copied, and the guide's headless command runs it with the
# guide's answers file to its end.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
guide="$src/docs/kits.md"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
kit="$work/notepad-kit"
tol_private_dirs "$work" "$kit"
unset TOLVANE_PROGRAM_DIR  # the guide's command names the kit itself
fail() { echo "FAIL: $*"; exit 1; }

# The files: the block after each "File: PATH" line, in folders made first.
grep '^File: ' "$guide" | sed 's/^File: //' | while IFS= read -r f; do mkdir -p "$kit/$(dirname "$f")"; done
awk -v dir="$kit" '
  /^File: / { name = substr($0, 7); want = 1; next }
  want && /^```/ { want = 0; inblock = 1; path = dir "/" name; n++; printf "" > path; next }
  inblock && /^```/ { inblock = 0; close(path); next }
  inblock { print > path }
  END { print n }
' "$guide" >"$work/count"
nfiles="$(grep -c '^File: ' "$guide")"
[[ "$(cat "$work/count")" == "$nfiles" && "$nfiles" -ge 8 ]] ||
  fail "the guide's file blocks: $(cat "$work/count") written of $nfiles"
copied="$(grep '^From the sample kit:' "$guide" | grep -o '`[^`]*`' | tr -d '`')"
[[ -n "$copied" ]] || fail "the guide names no files of the sample kit"
for f in $copied; do cp "$src/kit/$f" "$kit/$f" || fail "the sample kit has no $f"; done
chmod -R go-w "$kit"
echo "ok: the example kit from the guide: $nfiles files of its own, $(echo $copied | wc -w) from the sample kit"

command="$(grep -m1 '^tolvane --program-dir \. --headless ' "$guide")" || fail "no headless command in the guide"
tolvane() { "$bin/tolvane" "$@"; }
export PATH="$bin:$PATH"  # tolsend, as an installed one would be
set +e
(cd "$kit" && unset DISPLAY WAYLAND_DISPLAY && eval "$command" >"$work/out" 2>"$work/err")
rc=$?
set -e
[[ $rc -eq 0 ]] || { cat "$work/out" "$work/err"; fail "the guide's command ended with $rc"; }
tail -n 1 "$work/out" | grep -qx 'The install of "Note Pad Tools" ended: installed.' ||
  { cat "$work/out"; fail "the run did not end with the install"; }
grep -qx 'The sequence "Note Pad" ended: finished.' "$work/out" || fail "the sequence did not finish"
[[ $(grep -c '^answered from answers.ini: ' "$work/out") -eq 8 ]] ||
  { cat "$work/out"; fail "not every page answered from the file"; }
echo "ok: the guide's command runs the sequence and the install headless: $(wc -l <"$work/out") lines"

np="$HOME/NotePad"
checks=(
  "bin/notepad.sh|$(cat "$kit/files/notepad.sh")"
  "etc/notepad.ini|owner=Ann"
  "samples/todo.txt|$(printf 'Things to do:\n- try Note Pad')"
  "etc/look.conf|look=Dark"
  "notes/first.txt|The notes of Ann"
  "tools/README.txt|Note Pad Tools: helpers for Note Pad."
)
for c in "${checks[@]}"; do
  f="${c%%|*}" want="${c#*|}"
  [[ "$(cat "$np/$f" 2>/dev/null)" == "$want" ]] || fail "$np/$f holds [$(cat "$np/$f" 2>/dev/null)], not [$want]"
done
[[ ! -e "$np/spelling" ]] || fail "the part left unticked was installed"
cmp -s "$kit/catalogue/notepadtools/tools/wordcount.sh" "$np/tools/tools/wordcount.sh" ||
  fail "the tool was not installed"
grep -q "^notepadtools 1.0 $np/tools\$" "$kit/installed-apps.txt" || fail "the install was not recorded"
for line in "Note Pad looks Dark." "A first note for Ann is in $np/notes." "Note Pad is installed in $np."; do
  grep -qxF "$line" "$work/out" || fail "no line: $line"
done
echo "ok: the kit installed what the guide says, into ~/NotePad, the unticked part left out"
