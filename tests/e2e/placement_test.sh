#!/usr/bin/env bash
# On a screen too narrow for the designed position (a 1366 × 768 laptop), the window moves left
# just far enough to be seen whole, and keeps its designed top.
#
#   placement_test.sh PATH-TO-orvinta
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d -t orvinta-placement-XXXXXX)
export HOME=$work XDG_RUNTIME_DIR=$work
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

. "$here/../../scripts/lib/xvfb.sh"
start_xvfb 1366x768
pids+=("$XVFB_PID")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
"$program" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Орвинта$' 2>/dev/null | head -n 1) && [[ -n $win ]] && break
  sleep 0.1
done
[[ -n ${win:-} ]] || fail "no main window"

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
echo "1 passed, 0 failed"
