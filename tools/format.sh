#!/usr/bin/env bash
# Formats the C++ sources with the style of .clang-format.
#
#   tools/format.sh           rewrites every file that is not in the style
#   tools/format.sh --check   changes nothing; names each file that is not
#                             in the style and fails if there is one
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || { echo "format: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.h.in')
if [[ "${1:-}" == "--check" ]]; then
  bad=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
      echo "format: $f is not in the style of .clang-format (tools/format.sh fixes it)"
      bad=1
    fi
  done
  [[ $bad -eq 0 ]] && echo "format: ${#files[@]} files in style"
  exit $bad
fi
clang-format -i "${files[@]}"
