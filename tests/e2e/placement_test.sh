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
work=$(mktemp -d -t orvinta-placement-XXXXXX)
mkdir -p "$work/bin"
cp "$here/xdg-open" "$work/bin/xdg-open"
export HOME=$work XDG_RUNTIME_DIR=$work PATH="$work/bin:$PATH" ORVINTA_OPEN_LOG=$work/opened.log
pids=()
stop() { kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; pids=(); }
trap 'stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

. "$here/../../scripts/lib/xvfb.sh"
# The program on a fresh virtual screen of size $1 at $2 pixels per inch; its window id in $win.
show_window() {
  stop
  start_xvfb "$1"
  pids+=("$XVFB_PID")
  set_screen_dpi "$2"
  start_window_manager || fail "no window manager on a $1 screen"
  pids+=("$WM_PID")
  "$program" 2>/dev/null &
  pids+=($!)
  win=$(wait_for_window '^Орвинта$') || fail "no main window on a $1 screen at $2 dpi"
}

show_window 1366x768 96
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

show_window 1920x1080 120
size=$(xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[[ $size == 719x481 ]] || fail "the client area is $size at 120 pixels per inch, not 719x481"
echo "2 passed, 0 failed"
