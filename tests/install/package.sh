#!/usr/bin/env bash
# The Debian packages: built with cpack, their dependencies found from the
# shared libraries (tolvane without Qt or X, tolvane-qt with them), lintian
# without errors or warnings, unpacked into a throwaway root and run from
# there with the source and build trees hidden: tolvane alone in a terminal
# and headless, then with tolvane-qt unpacked over it on the desktop.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/install/installed.sh"
install_test_scratch

cpack --config "$bin/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/pkg/tolvane_*.deb)"
debqt="$(ls "$work"/pkg/tolvane-qt_*.deb)"
echo "ok: built $(basename "$deb") and $(basename "$debqt")"

version="$(dpkg-deb -f "$deb" Version)"
# has LIST PACKAGE: whether a comma-separated relation field names PACKAGE
has() {
  local item items
  IFS=',' read -r -a items <<<"$1"
  for item in "${items[@]}"; do
    item="${item# }"
    [[ "${item%% *}" == "$2" ]] && return 0
  done
  return 1
}
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libregina3 libstdc++6 libncursesw6; do
  has "$depends" "$lib" || fail "tolvane's Depends lacks $lib: $depends"
done
[[ "$depends" != *libqt* && "$depends" != *libx* && "$depends" != *libgl* ]] ||
  fail "tolvane depends on Qt or X: $depends"
has "$(dpkg-deb -f "$deb" Recommends)" tolvane-qt || fail "tolvane does not recommend tolvane-qt"
echo "ok: tolvane Depends: $depends"
depends="$(dpkg-deb -f "$debqt" Depends)"
[[ ",$depends," == *", tolvane (= $version),"* || "$depends" == "tolvane (= $version),"* ]] ||
  fail "tolvane-qt does not depend on tolvane of its version: $depends"
for lib in libqt6widgets6 libxcb1; do
  has "$depends" "$lib" || fail "tolvane-qt's Depends lacks $lib: $depends"
done
echo "ok: tolvane-qt Depends: $depends"

for pkg in "$deb" "$debqt"; do
  rc=0
  lintian --fail-on error,warning "$pkg" >"$work/lintian.log" 2>&1 || rc=$?
  # Run as root, lintian says so; that is no finding about the package.
  grep -v 'running with root privileges' "$work/lintian.log" || true
  [[ $rc -eq 0 ]] || fail "lintian reports errors or warnings on $(basename "$pkg")"
done
echo "ok: lintian reports no errors or warnings on either"

dpkg -x "$deb" "$work/root"
for f in copyright changelog.gz tolvane.html; do
  [[ -f "$work/root/usr/share/doc/tolvane/$f" ]] || fail "no usr/share/doc/tolvane/$f in the package"
done
[[ ! -e "$work/root/usr/share/applications" && ! -e "$work/root/usr/share/icons" ]] ||
  fail "the menu entry or the icons are in tolvane"
echo "ok: copyright, changelog and manual are in tolvane, the menu entry and icons are not"

cp "$src/tests/install/check_installed.sh" "$work/check.sh"
run_hidden "$work/root" "$work/check.sh" terminal

dpkg -x "$debqt" "$work/root"
for f in copyright changelog.gz; do
  [[ -f "$work/root/usr/share/doc/tolvane-qt/$f" ]] || fail "no usr/share/doc/tolvane-qt/$f in tolvane-qt"
done
run_hidden "$work/root" "$work/check.sh" qt
