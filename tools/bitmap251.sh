#!/usr/bin/env bash
# Draws bitmap 251, the picture of the Help page (504 x 144, full colour):
#   tools/bitmap251.sh [OUT.png]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/displaymonitor/resources/bmp251_help.png}"
convert -size 504x144 gradient:'#1d4e89'-'#6fa6dc' \
 \( -size 504x144 xc:none -stroke '#f2c14e' -strokewidth 5 -fill none -draw "line 40,120 104,120" -draw "line 72,28 72,120" \
    -strokewidth 2 -draw "line 50,92 94,92" \
    -fill '#f2c14e' -stroke '#f2c14e' -strokewidth 3 -draw "polygon 30,52 118,52 118,44 132,56 118,68 118,60 30,60" \
    -fill '#d95d39' -stroke '#d95d39' -draw "polygon 28,42 46,56 28,70 18,70 34,56 18,42" \
    -fill white -stroke none -draw "circle 72,56 72,62" \
    -fill '#f2c14e' -font DejaVu-Sans-Bold -pointsize 12 -draw "text 67,24 'N'" -draw "text 40,97 'W'" -draw "text 98,97 'E'" \) -composite \
 -fill white -font DejaVu-Sans-Bold -pointsize 35 -annotate +152+70 'Tolvane Special' \
 -fill '#f2c14e' -font DejaVu-Sans -pointsize 17 -annotate +154+100 'Display monitor v0.67' \
 -fill white -font DejaVu-Sans -pointsize 14 -annotate +154+125 'Click here for the Fennick website' \
 "PNG24:$out"
