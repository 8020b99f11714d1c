#!/usr/bin/env bash
# Makes Lumo's icon app/icon/lumo.ico from its drawing app/icon/lumo.svg with ImageMagick: every
# size Windows asks for at 100 to 200 % display scaling (title bar, task bar, file list), 16 to
# 256 pixels. The build uses the committed lumo.ico; run this after changing the drawing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
icon=$top/app/icon
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Drawn once at the largest size; each smaller size is resampled from it.
convert -background none "$icon/lumo.svg" -resize 256x256 -depth 8 "$work/256.png"
sizes=(16 20 24 32 40 48 64 128)
for size in "${sizes[@]}"; do
    convert "$work/256.png" -filter Lanczos -resize "${size}x${size}" "$work/$size.png"
done
# -strip: no time stamps, so that the same drawing gives the same file.
(cd "$work" && convert "${sizes[@]/%/.png}" 256.png -strip "$icon/lumo.ico")
identify "$icon/lumo.ico"
