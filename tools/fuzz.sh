#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers on) into build-fuzz and runs each for a bounded time.
#
#   tools/fuzz.sh [SECONDS [TARGET...]]   default 20 s each, every target
#
# Each run starts from the committed seeds in fuzz/corpus/<target>/ and the
# corpus kept in build-fuzz/fuzz-corpus/<target>/; a crash leaves its input
# in build-fuzz/fuzz-artifacts/ and fails the script. The page targets also
# start from long seeds (fuzz/longseeds.py writes them into
# build-fuzz/fuzz-seeds/) and take inputs up to the message limit: from
# seeds of that length libFuzzer mutates at that length at once, while its
# short inputs stay short and fast (-len_control=0, every input long from
# the start, only made the runs slower).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true
dir="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DTOL_WERROR=ON -DTOL_FUZZ=ON \
  -DTOL_SANITIZE=address -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Two jobs fewer than the machine has, where it has more than four: the
# fuzzers share it with others; on a small machine the build would
# otherwise run one job at a time.
jobs=$(( $(nproc) > 4 ? $(nproc) - 2 : $(nproc) ))

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in "$root"/fuzz/*_fuzz.cpp; do
    name="$(basename "$src" _fuzz.cpp)"
    targets+=("$name")
  done
fi
cmake --build "$dir" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
# Leaks: libFuzzer checks after an input only while that input's mallocs
# and frees balance, and stops for the rest of the run after about a
# thousand inputs that do not (the monitor keeps its log and the toolkit its
# caches between inputs, so the monitor targets get there after some 2,000
# runs). Those targets therefore look for unreachable blocks themselves once
# a second for the whole run (FuzzCheckLeaks in fuzz/support.cpp); a leak
# aborts with the sanitizer's report. The check at exit stays off: it would
# only see the window table's entries torn down by the global destructors.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:leak_check_at_exit=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks inside the toolkit's and fontconfig's one-time set-up are theirs.
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
python3 "$root/fuzz/longseeds.py" "$dir/fuzz-seeds"
# The options of a target beyond the common ones.
target_options() { # NAME
  case "$1" in
    pages|processmessage) echo "-max_len=60000" ;;
    # Answers files refuse lines past 64 KiB: inputs must be able to get there.
    answers) echo "-max_len=140000" ;;
  esac
}
failed=0
summary=()
for name in "${targets[@]}"; do
  corpus="$dir/fuzz-corpus/$name"
  mkdir -p "$corpus" "$dir/fuzz-artifacts"
  log="$dir/fuzz-$name.log"
  seeds=("$root/fuzz/corpus/$name")
  [[ -d "$dir/fuzz-seeds/$name" ]] && seeds+=("$dir/fuzz-seeds/$name")
  read -r -a extra <<<"$(target_options "$name")"
  echo "== fuzz_$name for ${seconds}s"
  if "$dir/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$dir/fuzz-artifacts/$name-" "${extra[@]}" \
      "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    status="ok"
  else
    status="FAILED (see $log)"
    failed=1
    tail -40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  units=$(find "$corpus" -type f | wc -l)
  longest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -1)
  leaks="libFuzzer's leak check on throughout"
  if grep -q "disabled leak detection" "$log"; then
    leaks="libFuzzer's own leak check given up, the target's own went on"
  fi
  summary+=("fuzz_$name: ${seconds}s, ${runs:-?} executions, ${cov:-cov: ?}, corpus $units (longest ${longest:-0} bytes), $leaks, $status")
done
printf '%s\n' "${summary[@]}"
exit $failed
