#!/usr/bin/env bash
# Renders the application icon (resources/Sprites/app_icon.svg) into the PNG sizes the
# hicolor theme wants, into packaging/icons/<size>.png. The PNGs are committed, so a
# build needs no SVG renderer; run this again after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    resources/Sprites/app_icon.svg --output "packaging/icons/$size.png"
done
