#!/usr/bin/env bash
# Renders the program's icon (desktop/lum.svg) into the PNG sizes of the hicolor icon theme
# (desktop/icons/SIZE.png). The PNGs are kept in the repository, so a build needs no SVG renderer; run this
# after changing the drawing (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" -o "$here/icons/$size.png" "$here/lum.svg"
done
