#!/usr/bin/env bash
# cmake --install into a staging root (DESTDIR): exactly the files that
# docs/install.md lists, the sample kit as it is in the sources, and the
# installed programs run from there with the source and build trees hidden.
set -euo pipefail
export LC_ALL=C
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/install/installed.sh"
install_test_scratch

DESTDIR="$work/root" cmake --install "$bin" --prefix /usr >"$work/install.log"

# The documented list: the lines of the block after "Installed files".
sed -n '/^## Installed files/,/^## /p' "$src/docs/install.md" |
  sed -n '/^```/,/^```/p' | grep -v '^```' | sort >"$work/documented"
[[ -s "$work/documented" ]] || fail "docs/install.md lists no files"
(cd "$work/root" && find . -type f -o -type l) | sed 's|^\./||' | grep -v '^usr/share/tolvane/kit/' |
  sort >"$work/installed"
diff -u "$work/documented" "$work/installed" || fail "installed files differ from docs/install.md"
echo "ok: the installed files are the documented ones"

(cd "$src/kit" && find . -type f | sort) >"$work/kit.src"
(cd "$work/root/usr/share/tolvane/kit" && find . -type f | sort) >"$work/kit.installed"
diff -u "$work/kit.src" "$work/kit.installed" || fail "the installed kit differs from the sources"
echo "ok: the sample kit is installed whole"

desktop-file-validate "$work/root/usr/share/applications/tolvane.desktop" || fail "desktop-file-validate"
echo "ok: the menu entry is valid"

# Bash completion: what each program's completion offers for a word begun.
completions="$work/root/usr/share/bash-completion/completions"
complete_word() { # PROGRAM WORD...: the offers for the last word
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
           "$(complete -p "$1" | sed "s/.*-F \([^ ]*\).*/\1/")"; echo "${COMPREPLY[*]}"' \
    complete "$completions/$1" "$@"
}
for row in "tolvane --prog|--program-dir" "tolvane --ver|--version" \
           "tolsend --leg|--legacy" "tolsend !okc|'!okcancel " "WpLocate --h|--help" \
           "WpLocate <WP_D|<WP_DESKTOP>"; do
  IFS='|' read -r words want <<<"$row"
  read -r -a aw <<<"$words"
  got="$(complete_word "${aw[@]}")"
  [[ "$got" == "$want" ]] || fail "completion of '$words': got '$got', want '$want'"
done
echo "ok: bash completion of the three programs"

cp "$src/tests/install/check_installed.sh" "$work/check.sh"
run_hidden "$work/root" "$work/check.sh"
