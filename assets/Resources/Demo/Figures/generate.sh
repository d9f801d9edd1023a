#!/bin/sh
# Makes the demo's pictures from the drawings in Sources/ (needs rsvg-convert, from
# librsvg2-bin): one PNG per SVG, at the drawing's own size (1 unit = 1 pixel).
set -e
cd "$(dirname "$0")"
for svg in Sources/*.svg; do
    rsvg-convert -o "$(basename "$svg" .svg).png" "$svg"
done
