#!/usr/bin/env bash
# Orvinta.exe under Wine on a virtual display, as a user goes on with a workbook she filled in and
# saved: each press on its button asks about her copy in a box of its own (the answers in order,
# the main window disabled meanwhile), and each answer does what it says. Enter opens her file as
# it is; Escape and closing the box do nothing; Tab to «Новый бланк» and Enter keep her file under
# a name of its own, tell her where, and open a new blank. Her bytes are in c:\ORVINTA after every
# answer.
#
#   own_copy_test.sh ORVINTA.EXE WINDOW_PROBE.EXE DOCUMENTS_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/unprivileged.sh"
run_unprivileged "${BASH_SOURCE[0]}" "$@"
program=$1 probe_exe=$2 documents=$3

unset DISPLAY
export WINE_ENV_SCREEN=1920x1080x24
. "$here/wine-env.sh" || exit 1

. "$here/program-driver.sh"

copy='c:\ORVINTA\Анализ динамики затрат.xls'
name='Анализ динамики затрат.xls'
folder=$WINE_C/ORVINTA

requests() { wc -l <"$WINE_OPEN_LOG"; }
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
only_files() {  # the names the folder must hold, and nothing else
  local expected listed
  expected=$(printf '%s\n' "$@" | sort)
  listed=$(cd "$folder" && ls -A | sort)
  [[ $listed == "$expected" ]] || fail "the folder holds: $listed"
}

wine_start "$program"
app=$WINE_PID
wine_wait_window 'Орвинта' >/dev/null || fail "no main window"

# The first press writes the workbook; she fills in the year and saves.
press
wine_wait_opened 1 || fail "the first press opened nothing"
same_file "$copy" "$documents/DOC1.xls"
printf 'the year 2026, filled in and saved' >"$(wine_path "$copy")"
mine=$(cat "$(wine_path "$copy")")

# Enter: «Открыть мой», the default. Her file is opened as it is.
press
answer Return
wine_wait_opened 2 || fail "Enter opened nothing"
[[ $(opened 2) == "$copy" ]] || fail "Enter opened '$(opened 2)'"
[[ $(cat "$(wine_path "$copy")") == "$mine" ]] || fail "Enter changed her file"
only_files "$name"

# Escape, and closing the box: «Отмена». Nothing happens.
for how in Escape close; do
  press
  answer "$how"
  sleep 0.5
  (($(requests) == 2)) || fail "$how asked the shell to open something"
  [[ $(cat "$(wine_path "$copy")") == "$mine" ]] || fail "$how changed her file"
  only_files "$name"
done

# Tab to «Новый бланк», Enter: her file is kept beside it, she is told where, and the new blank
# is written and opened.
press
answer Tab Return
wait_for Orvinta '#32770' || fail "she was not told where her file is"
kept=$(cd "$folder" && ls -A | grep -vxF "$name") || fail "her file was not kept"
grep -qF "c:\\ORVINTA\\$kept" <<<"$(box)" || fail "the box does not say where: $(box)"
xdotool key Return
wait_for Orvinta '#32770' gone || fail "the box that told her stayed"
wine_wait_opened 3 || fail "the new blank was not opened"
[[ $(opened 3) == "$copy" ]] || fail "opened '$(opened 3)'"
same_file "$copy" "$documents/DOC1.xls"
[[ $kept =~ ^'Анализ динамики затрат (мой, '[0-9]{2}\.[0-9]{2}\.[0-9]{4}' '[0-9]{2}-[0-9]{2}')'\.xls$ ]] ||
  fail "her file was kept as '$kept'"
[[ $(cat "$folder/$kept") == "$mine" ]] || fail "the kept file is not hers"

kill -0 "$app" 2>/dev/null || fail "the program ended"
activate
xdotool key alt+F4
wait_exit "$app"
((code == 0)) || fail "exit code $code"
echo "1 passed, 0 failed"
