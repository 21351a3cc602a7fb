# Shared by the install tests: runs a check script against an installed
# tree in a mount namespace of its own, in which the source and build trees
# are hidden under empty file systems, so that nothing of them can be found.
#
#   run_hidden ROOT SCRIPT [ARG...]
#                            runs bash SCRIPT ROOT ARG...; SCRIPT must lie
#                            outside both trees (a temporary folder)
#   install_test_scratch     a scratch folder $work, removed when the test
#                            ends, and fail MESSAGE
#
# Needs TOLVANE_SOURCE_DIR and TOLVANE_BINARY_DIR. Root makes the namespace
# directly; other users get one through a user namespace where the system
# allows it. Where neither works, the test is skipped (exit 77).

run_hidden() { # ROOT SCRIPT [ARG...]
  local root="$1" script="$2" src bin how=()
  shift 2
  src="$(realpath "${TOLVANE_SOURCE_DIR:?}")"
  bin="$(realpath "${TOLVANE_BINARY_DIR:?}")"
  if [[ $(id -u) -eq 0 ]]; then how=(unshare -m --propagation private)
  else how=(unshare -r -m --propagation private); fi
  if ! "${how[@]}" true 2>/dev/null; then
    echo "SKIP: no mount namespace here to hide the source and build trees in"
    exit 77
  fi
  # A sanitizer build's suppression files are in the source tree: they go
  # along, copied beside the script.
  local v file
  for v in ASAN_OPTIONS LSAN_OPTIONS TSAN_OPTIONS UBSAN_OPTIONS; do
    [[ "${!v:-}" =~ suppressions=([^ :]+) ]] || continue
    file="${BASH_REMATCH[1]}"
    # A second run beside the same script finds the copy made already.
    [[ "$file" -ef "$(dirname "$script")/$v.supp" ]] && continue
    cp "$file" "$(dirname "$script")/$v.supp"
    export "$v=${!v//$file/$(dirname "$script")/$v.supp}"
  done
  # The build tree first: it may lie inside the source tree.
  "${how[@]}" bash -c '
    set -e
    mount -t tmpfs tmpfs "$1"
    mount -t tmpfs tmpfs "$2"
    [[ ! -e "$2/CMakeLists.txt" && ! -e "$1/CMakeCache.txt" ]]
    shift 2
    exec bash "$@"' hide "$bin" "$src" "$script" "$root" "$@"
}

# A test's scratch folder $work, removed when it ends, and its fail().
install_test_scratch() {
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  fail() { echo "FAIL: $*"; exit 1; }
}
