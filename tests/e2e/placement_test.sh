#!/usr/bin/env bash
# The window on screens unlike the designer's, with a window manager:
# - too narrow for the designed position (a 1366 × 768 laptop): the window moves left just far
#   enough to be seen whole, and keeps its designed top;
# - at 120 pixels per inch (Xft.dpi, as desktops set it), where "0" in the window font measures
#   16 pixels: the client area grows by 16/13 to 719 × 481.
#
#   placement_test.sh PATH-TO-orvinta
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/driver.sh"
start_session

start_display 1366x768 96
start_program
# The frame's outer edges, once the window manager has framed the window and the program has
# looked at its real outer size.
for _ in $(seq 30); do
  geometry=$(xwininfo -id "$(xwininfo -id "$win" -children | awk '/Parent window id/ {print $4}')")
  field() { awk -F: -v f="$1" '$1 ~ f {gsub(/ /, "", $2); print $2}' <<<"$geometry"; }
  left=$(field 'Absolute upper-left X') top=$(field 'Absolute upper-left Y')
  right=$((left + $(field Width))) bottom=$((top + $(field Height)))
  ((right == 1366)) && break
  sleep 0.1
done
((right == 1366)) || fail "frame spans x $left..$right on a 1366-pixel screen"
((top == 115)) || fail "frame top at $top, not 115"
((bottom <= 768)) || fail "frame bottom at $bottom"

start_display 1920x1080 120
start_program
size=$(xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[[ $size == 719x481 ]] || fail "the client area is $size at 120 pixels per inch, not 719x481"
echo "2 passed, 0 failed"
