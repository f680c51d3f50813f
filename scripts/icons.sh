#!/usr/bin/env bash
# Draws the station's PNG icons from its SVG emblem (needs rsvg-convert from librsvg2-bin).
# The PNGs are kept in the repository, so a build needs neither this script nor the tool.
set -euo pipefail
icons=$(cd "$(dirname "$0")/../share/icons" && pwd)
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/di300.svg" -o "$icons/di300-$size.png"
done
# The Windows program's icon holds the sizes the shell picks from (needs icotool from icoutils).
icotool -c -o "$icons/di300.ico" "$icons"/di300-{16,24,32,48,64}.png \
  -r "$icons/di300-128.png" -r "$icons/di300-256.png"
