#!/usr/bin/env bash
# Orvinta.exe under Wine with LogPixels 120, where "0" in the window font measures 16 pixels:
# the window's client area grows by 16/13 to 719 × 481.
#
#   screen_resolution_test.sh ORVINTA.EXE WINDOW_PROBE.EXE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1 probe_exe=$2

unset DISPLAY
export WINE_ENV_SCREEN=1920x1080x24 WINE_ENV_LOG_PIXELS=120
. "$here/wine-env.sh" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

wine_start "$program"
wine_wait_window 'Орвинта' >/dev/null || fail "no main window"
main=$(wine "$probe_exe" show 'Орвинта' 2>/dev/null | awk -F'\t' '$1 == "window" && $2 == "TForm1"')
# Field 8: the client area's origin on the screen and its size.
[[ $(cut -f 8 <<<"$main") == *,719,481 ]] || fail "the client area is not 719 × 481: $main"
wine_stop
echo "1 passed, 0 failed"
