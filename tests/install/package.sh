#!/usr/bin/env bash
# The Debian package: built with cpack, its dependencies found from the
# shared libraries, lintian without errors, unpacked into a throwaway root
# and run from there with the source and build trees hidden.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
source "$src/tests/install/installed.sh"
install_test_scratch

cpack --config "$bin/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/pkg/tolvane_*.deb)"
echo "ok: built $(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libqt6widgets6 libregina3 libstdc++6; do
  [[ "$depends" == *"$lib "* || "$depends" == *"$lib," || "$depends" == *"$lib" ]] ||
    fail "Depends lacks $lib: $depends"
done
echo "ok: Depends: $depends"

rc=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || rc=$?
# Run as root, lintian says so; that is no finding about the package.
grep -v 'running with root privileges' "$work/lintian.log" || true
[[ $rc -eq 0 ]] || fail "lintian reports errors"
echo "ok: lintian reports no errors"

dpkg -x "$deb" "$work/root"
for f in copyright changelog.gz tolvane.html; do
  [[ -f "$work/root/usr/share/doc/tolvane/$f" ]] || fail "no usr/share/doc/tolvane/$f in the package"
done
echo "ok: copyright, changelog and manual are in the package"

cp "$src/tests/install/check_installed.sh" "$work/check.sh"
run_hidden "$work/root" "$work/check.sh"
