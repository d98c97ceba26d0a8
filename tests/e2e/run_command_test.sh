#!/usr/bin/env bash
# The README's run command on a machine with no display, several times in a row, as a newcomer
# would try it: each run must start the program on a virtual display, save a screenshot that
# shows its window, and end by itself once standard input is closed.
#
#   run_command_test.sh SOURCE-DIR [RUNS]
set -euo pipefail
source=$1
runs=${2:-5}
work=$(mktemp -d -t orvinta-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$work/run.log" >&2 2>/dev/null || true
  exit 1
}
shot=$source/build/screenshot.png
mkdir -m 700 "$work/runtime"
for i in $(seq "$runs"); do
  rm -f "$shot"
  # A hang is what this test is about: the limit turns one into a failure.
  timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" XDG_RUNTIME_DIR="$work/runtime" \
    "$source/scripts/run" </dev/null >"$work/run.log" 2>&1 ||
    fail "run $i of $runs ended with $?"
  [[ -s $shot ]] || fail "run $i of $runs saved no screenshot"
  # The window is on it: the screen is not one flat colour, and the program's frame is there.
  colours=$(convert "$shot" -format '%k' info:)
  ((colours > 50)) || fail "run $i of $runs: the screenshot shows $colours colours only"
  grep -q 'its screenshot is' "$work/run.log" || fail "run $i of $runs did not say where it is"
done
echo "$runs runs of scripts/run without a display, each with its screenshot"
