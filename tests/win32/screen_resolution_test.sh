#!/usr/bin/env bash
# Orvinta.exe under Wine with LogPixels 120, where "0" in the window font measures 16 pixels:
# the window's client area grows by 16/13 to 719 × 481.
#
#   screen_resolution_test.sh ORVINTA.EXE WINDOW_PROBE.EXE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINE_ENV_LOG_PIXELS=120
. "$here/program-driver.sh" "$@"
program=$1 probe_exe=$2

wine_start "$program"
wait_for 'Орвинта' TForm1 || fail "no main window"
# Field 8: the client area's origin on the screen and its size.
main=$(window 'Орвинта' TForm1)
[[ $(field 8 "$main") == *,719,481 ]] || fail "the client area is not 719 × 481: $main"
wine_stop
echo "1 passed, 0 failed"
