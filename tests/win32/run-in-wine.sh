#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh temporary prefix (wine-env.sh: its own drive C,
# the recorder as the program for .doc and .xls, a virtual display unless DISPLAY works) and
# exits with the program's exit code. CTest runs every Windows test executable through it.
#
#   run-in-wine.sh PROGRAM.exe [ARGS...]
#
# Wine runs as an ordinary user: a run as root goes on as "nobody" (unprivileged.sh).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/unprivileged.sh"
run_unprivileged "${BASH_SOURCE[0]}" "$@"
. "$here/wine-env.sh" || exit 1
wine "$@"
