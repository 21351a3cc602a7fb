#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, then runs the GUI tests
# on Qt's offscreen platform and the end-to-end and desktop tests under Xvfb.
#
#   tools/test.sh                    the normal build
#   tools/test.sh --sanitize address the same under AddressSanitizer + UBSan
#   tools/test.sh --sanitize thread  the same under ThreadSanitizer
#   tools/test.sh --shuffle          the tests of each program and the programs
#                                    in a random order (with --sanitize too);
#                                    TOL_SHUFFLE_SEED=N repeats an order
#
# The normal run ends with a short run of every fuzzer (tools/fuzz.sh),
# TOL_FUZZ_SECONDS each (default 10; 0 leaves them out).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=""
shuffle=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --sanitize)
      if [[ $# -lt 2 ]]; then echo "test.sh: --sanitize needs address or thread" >&2; exit 2; fi
      sanitize="$2"
      shift 2
      ;;
    --shuffle)
      shuffle=1
      shift
      ;;
    *)
      echo "test.sh: unknown option $1 (use --sanitize address|thread, --shuffle)" >&2
      exit 2
      ;;
  esac
done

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
# Four tests at a time, fewer on a smaller machine: on two cores, four
# sanitizer builds side by side starve each other past their time limits.
jobs=$(nproc)
((jobs > 4)) && jobs=4
ctest_opts=(--output-on-failure -j "$jobs" --timeout 600)
if [[ -n "$shuffle" ]]; then
  seed="${TOL_SHUFFLE_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}"
  if ! [[ "$seed" =~ ^[0-9]+$ ]] || ((seed < 1 || seed > 99999)); then
    echo "test.sh: TOL_SHUFFLE_SEED must be a number from 1 to 99999" >&2
    exit 2
  fi
  export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed"
  ctest_opts+=(--schedule-random)
  echo "Test order shuffled with seed $seed; TOL_SHUFFLE_SEED=$seed repeats it"
fi
# The end-to-end and desktop tests' X display, on a number of its own.
source "$root/tests/support/xdisplay.sh"
trap tol_stop_display EXIT
# The tools the tests drive it with come and go between the monitors; a
# reset each time the last of them leaves would only slow them down.
tol_start_display -noreset
cd "$dir"
ctest "${ctest_opts[@]}"

fuzz_seconds="${TOL_FUZZ_SECONDS:-10}"
if [[ -z "$sanitize" && "$fuzz_seconds" != 0 ]]; then
  "$root/tools/fuzz.sh" "$fuzz_seconds"
fi
