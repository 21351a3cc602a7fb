#!/usr/bin/env bash
# Renders the program icon's PNG sizes from its SVG (needs rsvg-convert,
# Debian's librsvg2-bin): tools/icons.sh
set -euo pipefail
dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$dir/tolvane.svg" -o "$dir/tolvane-$size.png"
done
