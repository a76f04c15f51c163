#!/usr/bin/env bash
# Renders the hicolor PNG sizes from aimwell.svg (needs rsvg-convert: librsvg2-bin).
# The PNGs are committed; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" aimwell.svg -o "aimwell-$size.png"
done
