#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh temporary prefix (wine-env.sh: its own drive C,
# the recorder as the program for .doc and .xls, a virtual display unless DISPLAY works) and
# exits with the program's exit code. CTest runs every Windows test executable through it.
#
#   run-in-wine.sh PROGRAM.exe [ARGS...]
#
# Wine runs as an ordinary user: as root it would write through files that Windows refuses to
# write (a read-only copy), so a run as root continues as "nobody".
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if ((EUID == 0)); then
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$BASH" "$here/run-in-wine.sh" "$@"
fi
. "$here/wine-env.sh" || exit 1
wine "$@"
