#!/usr/bin/env bash
# Installs one sample application through the Application page of the built
# monitor, on a copy of the kit, as a user would: pick it in the list (found
# by the accessibility interface) by typing its name, press Enter, accept the offered folder on the Query page,
# confirm with Enter; then the files are in the folder and the install is
# recorded.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/support/e2e.sh"
tol_desktop_session "$0" "$@"

work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; tol_a11y_stop; rm -rf "$work"' EXIT
mkdir -p "$work/start"
cp -R "$src/kit" "$work/kit"
tol_private_dirs "$work" "$work/kit"
unset QT_QPA_PLATFORM
target="$work/apps with space/padwriter"
echo "installDir=$work/apps with space" > "$work/kit/appsettings.txt"

fail() { echo "FAIL: $*"; [[ -n "$tol_wid" ]] && import -window root "$work/failed.png" 2>/dev/null && cp "$work/failed.png" "$bin/app_install-failed.png"; exit 1; }

cd "$work/start"
tol_a11y_start
"$bin/tolvane" & pid=$!
tol_wait_window "$pid" || fail "no monitor window"
# The catalogue's INIT answer fills the list.
tol_wait_for 30 tol_showing "list item" "Pad Writer*" || fail "the catalogue did not fill the list"

tol_pick "Pad" || fail "the Application list was not found"
tol_key Return                 # Install, from the list
tol_wait_for 20 tol_showing "page tab" "Install Pad Writer" || fail "no Query page for the folder"
tol_key alt+k                  # Query page: OK, the offered folder is fine
# The question after it has the same title, and a Cancel button.
tol_wait_for 20 tol_showing "push button" "Cancel" || fail "no question before the install"
tol_key alt+k                  # "Install Pad Writer 2.1 into ...?" OK

installed() { grep -q "^padwriter 2.1 $target\$" "$work/kit/installed-apps.txt"; }
tol_wait_for 30 installed || fail "install not recorded: $(cat "$work/kit/installed-apps.txt")"
echo "ok: install recorded"
for f in README.txt padwriter.ini templates/letter.txt; do
  cmp -s "$work/kit/catalogue/padwriter/$f" "$target/$f" || fail "$f not installed in $target"
done
echo "ok: files in the target folder"
[[ -z "$(ls "$work/apps with space" | grep -v '^padwriter$')" ]] || fail "other files in the install folder"
echo "ok: nothing else installed"

"$bin/tolsend" '!quit'
wait "$pid" || true
pid=""
