#!/usr/bin/env bash
# Draws the button bar's pictures for 150 % and 200 % (NavImages150.png, NavImages200.png:
# 31 cells of 24 and 32 pixels, the same cells as NavImages.png) from the shapes of the
# 16-pixel set, as smooth outlines at each size rather than its pixels enlarged. The
# 16-pixel set stays as it is. Usage: scripts/nav-images.sh (needs ImageMagick's convert).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
outline='#1B4F8A'
fill='#2A6EBB'
# Shapes on the 16-unit grid of the small set, scaled by $1.
draw() {
  local f=$1 cell=$2
  local s
  s() { awk -v f="$f" -v o="$3" '{for (i = 1; i <= NF; i++) {split($i, p, ","); printf "%s%.2f,%.2f", (i > 1 ? " " : ""), p[1] * f + o, p[2] * f}}' <<<"$1"; }
  local back='2.5,8.5 8.5,2.5 8.5,5.5 14.5,5.5 14.5,11.5 8.5,11.5 8.5,14.5'
  local forward='13.5,8.5 7.5,2.5 7.5,5.5 1.5,5.5 1.5,11.5 7.5,11.5 7.5,14.5'
  local up='8.5,2.5 14.5,8.5 11.5,8.5 11.5,14.5 5.5,14.5 5.5,8.5 2.5,8.5'
  convert -size "$((31 * cell))x$cell" xc:none -strokewidth "$f" -stroke "$outline" -fill "$fill" \
    -draw "polygon $(s "$back" x $((12 * cell)))" \
    -draw "polygon $(s "$forward" x $((13 * cell)))" \
    -draw "polygon $(s "$up" x $((14 * cell)))" \
    -stroke '#3A6A9A' -fill white \
    -draw "circle $(awk -v f="$f" -v o=$((21 * cell)) 'BEGIN{printf "%.2f,%.2f %.2f,%.2f", 8.5*f+o, 8.5*f, 8.5*f+o, 2.5*f}')" \
    -fill none -draw "polyline $(s '8.5,4.5 8.5,8.5 11.5,9.5' x $((21 * cell)))" \
    -define png:color-type=6 "PNG32:$3"
}
draw 1.5 24 "$top/resources/NavImages150.png"
draw 2 32 "$top/resources/NavImages200.png"
