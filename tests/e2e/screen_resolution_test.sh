#!/usr/bin/env bash
# On a screen at 120 pixels per inch (Xft.dpi, as desktops set it), where "0" in the window font
# measures 16 pixels, the window's client area grows by 16/13 to 719 × 481.
#
#   screen_resolution_test.sh PATH-TO-orvinta
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/orvinta-dpi-XXXXXX)
mkdir -p "$work/bin"
cp "$here/xdg-open" "$work/bin/xdg-open"
export HOME=$work PATH="$work/bin:$PATH" ORVINTA_OPEN_LOG=$work/opened.log XDG_RUNTIME_DIR=$work
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

. "$here/../../scripts/lib/xvfb.sh"
start_xvfb 1920x1080
pids+=("$XVFB_PID")
set_screen_dpi 120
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

size=$(xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[[ $size == 719x481 ]] || fail "the client area is $size at 120 pixels per inch, not 719x481"
echo "1 passed, 0 failed"
