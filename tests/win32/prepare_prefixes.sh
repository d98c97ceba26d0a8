#!/usr/bin/env bash
# Makes the Wine prefix templates that every Windows test copies, for 64-bit and for 32-bit
# Windows, before any of them runs: the first start of a prefix installs Wine's 64-bit and 32-bit
# system files and takes minutes on a busy machine, longer than one test is given.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/unprivileged.sh"
run_unprivileged "${BASH_SOURCE[0]}" "$@"
for arch in win64 win32; do
  (
    export WINE_ENV_ARCH=$arch
    . "$here/wine-env.sh"
  )
done
echo "Wine prefix templates ready"
