#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, then runs the GUI tests
# on Qt's offscreen platform and the end-to-end and desktop tests under Xvfb.
#
#   tools/test.sh                    the normal build
#   tools/test.sh --sanitize address the same under AddressSanitizer + UBSan
#   tools/test.sh --sanitize thread  the same under ThreadSanitizer
#
# The normal run ends with a short run of every fuzzer (tools/fuzz.sh),
# TOL_FUZZ_SECONDS each (default 10; 0 leaves them out).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=""
if [[ "${1:-}" == "--sanitize" ]]; then sanitize="$2"; fi

"$root/tools/deps.sh"
dir="$root/build"
opts=()
if [[ -n "$sanitize" ]]; then
  dir="$root/build-$sanitize"
  opts+=(-DTOL_SANITIZE="$sanitize" -DCMAKE_BUILD_TYPE=Debug)
fi
"$root/tools/build.sh" "$dir" "${opts[@]}"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tools/tsan.supp"
cd "$dir"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j 4 --timeout 600

fuzz_seconds="${TOL_FUZZ_SECONDS:-10}"
if [[ -z "$sanitize" && "$fuzz_seconds" != 0 ]]; then
  "$root/tools/fuzz.sh" "$fuzz_seconds"
fi
