#!/usr/bin/env bash
# Configures and builds into a build directory: tools/build.sh [DIR] [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$dir" -DTOL_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
