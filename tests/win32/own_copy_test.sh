#!/usr/bin/env bash
# Orvinta.exe under Wine on a virtual display, as a user goes on with a workbook she filled in and
# saved (tests/support/own_copy_scenario.sh): the question about her copy is a box of its own,
# with the answers in order and the main window disabled meanwhile.
#
#   own_copy_test.sh ORVINTA.EXE WINDOW_PROBE.EXE DOCUMENTS_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/program-driver.sh" "$@"
program=$1 probe_exe=$2 documents=$3

copy='c:\ORVINTA\Анализ динамики затрат.xls'
copy_file=$(wine_path "$copy")
folder=$WINE_C/ORVINTA

requests() { if [[ -f $WINE_OPEN_LOG ]]; then wc -l <"$WINE_OPEN_LOG"; else echo 0; fi; }
wait_requests() { wine_wait_opened "$1"; }
# The box's controls, one probe line each (the box is a dialog captioned with the title).
box() { failure_box; }
press() {
  activate
  click_button 'Анализ динамики затрат'
}
# Waits for the question, checks what it shows, and answers it with the keys given (or "close":
# Alt+F4).
answer() {
  local shown buttons
  wait_for Orvinta '#32770' || fail "no question about the user's copy"
  shown=$(box)
  buttons=$(awk -F'\t' '$2 == "Button" {split($4, at, ","); print at[1] "\t" $5}' <<<"$shown" |
    sort -n | cut -f 2 | paste -sd '|')
  [[ $buttons == 'Открыть мой|Новый бланк|Отмена' ]] || fail "the answers are: $buttons"
  grep -qF "«$copy»" <<<"$shown" || fail "the question does not name the file: $shown"
  [[ $(field 3 "$(window 'Орвинта' TForm1)") == 0 ]] || fail "the main window takes input under the box"
  sleep 0.3
  if [[ $1 == close ]]; then xdotool key alt+F4; else xdotool key "$@"; fi
  # Gone, or followed at once by the box that tells her where her file is.
  for ((i = 0; i < 50; i++)); do
    [[ $(box) != *$'\tНовый бланк'* ]] && return 0
    sleep 0.2
  done
  fail "the question stayed after: $*"
}
told_where() {
  local kept
  wait_for Orvinta '#32770' || fail "she was not told where her file is"
  kept=$(cd "$folder" && ls -A | grep -vxF "$name") || fail "her file was not kept"
  grep -qF "c:\\ORVINTA\\$kept" <<<"$(box)" || fail "the box does not say where: $(box)"
  xdotool key Return
  wait_for Orvinta '#32770' gone || fail "the box that told her stayed"
}

wine_start "$program"
app=$WINE_PID
wine_wait_window 'Орвинта' >/dev/null || fail "no main window"

. "$here/../support/own_copy_scenario.sh"

kill -0 "$app" 2>/dev/null || fail "the program ended"
activate
xdotool key alt+F4
wait_exit "$app"
((code == 0)) || fail "exit code $code"
echo "1 passed, 0 failed"
