#!/usr/bin/env bash
# Orvinta.exe under Wine on a virtual display, as a user drives it: a click and a key press write
# the right documents into c:\ORVINTA and reach the shell, a read-only copy brings up the failure
# box, the window works after it, Alt+F4 ends the program with exit code 0, and the launcher's
# "minimised" and "maximised" are honoured.
#
#   program_test.sh ORVINTA.EXE WINDOW_PROBE.EXE DOCUMENTS_FOLDER
#
# Wine runs as an ordinary user (as root it would write through a read-only file), in a fresh
# prefix where a recorder stands in for the office programs (wine-env.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/program-driver.sh" "$@"
program=$1 probe_exe=$2 documents=$3

# Arguments are ignored: nothing is opened, the window shows as usual.
wine_start "$program" --some-argument 'c:\ignored.doc'
app=$WINE_PID
wine_wait_window 'Орвинта' >/dev/null || fail "no main window"
main=$(window 'Орвинта' TForm1)
[[ $(field 7 "$main") == 969,115,* ]] || fail "the window is not at 969,115: $main"
[[ $(field 8 "$main") == *,584,391 ]] || fail "the client area is not 584 × 391: $main"
# The task-bar entry belongs to the application window, captioned with the application title.
[[ -n $(window Orvinta TApplication) ]] || fail "no application window captioned Orvinta"
[[ -d $WINE_C/ORVINTA ]] || fail "the document folder was not made at start-up"
[[ ! -s $WINE_OPEN_LOG ]] || fail "something was opened at start-up"

# A click on the first button of the first page.
open_first_document "the click"

# Ctrl+Tab shows page 2 with its first button focused; Down twice and Enter open entry 13.
activate
xdotool key ctrl+Tab Down Down Return
wine_wait_opened 2 || fail "the key press opened nothing"
expected='c:\ORVINTA\ЗРК О правах ребенка.doc'
[[ $(opened 2) == "$expected" ]] || fail "Enter opened '$(opened 2)'"
same_file "$expected" "$documents/DOC13.doc"

# The same document again, now read-only: the failure box, captioned with the title.
LC_ALL=C.UTF-8 wine cmd /c attrib +r "$expected" >/dev/null 2>&1
[[ ! -w $(wine_path "$expected") ]] || fail "attrib +r left the copy writable"
activate
xdotool key Return
wait_for Orvinta '#32770' || fail "no failure box"
box=$(failure_box)
grep -qxF "Cannot create file $expected." <(cut -f 5 <<<"$box") || fail "the box says: $box"
[[ $(grep -c $'^child\tButton\t' <<<"$box") == 1 && $box == *$'\tOK'* ]] || fail "not one OK: $box"
icon=0
while IFS=$'\t' read -r _ class style _; do
  [[ $class == Static ]] && (((16#$style & 31) == 3)) && icon=1  # SS_ICON
done <<<"$box"
((icon)) || fail "no icon in the box: $box"
[[ $(field 3 "$(window 'Орвинта' TForm1)") == 0 ]] || fail "the main window takes input under the box"
xdotool key Return  # to the box, which has the focus
wait_for Orvinta '#32770' gone || fail "the box stayed"
[[ $(wc -l <"$WINE_OPEN_LOG") == 2 ]] || fail "the shell was asked after a failure"
same_file "$expected" "$documents/DOC13.doc"

# The window works again: the same button, still focused, opens its document.
LC_ALL=C.UTF-8 wine cmd /c attrib -r "$expected" >/dev/null 2>&1
kill -0 "$app" 2>/dev/null || fail "the program ended after the failure box"
[[ $(field 3 "$(window 'Орвинта' TForm1)") == 1 ]] || fail "the main window stayed disabled"
xdotool key Return
wine_wait_opened 3 || fail "the window did not work after the failure box"
[[ $(opened 3) == "$expected" ]] || fail "third request '$(opened 3)'"

# Alt+F4 closes the window and the program ends with exit code 0, leaving the files.
activate
xdotool key alt+F4
wait_exit "$app"
((code == 0)) || fail "exit code $code"
[[ -f $(wine_path "$expected") ]] || fail "an extracted file was removed at exit"

# Started minimised (a shortcut set to "Minimized"): only the task-bar entry until the user
# restores the program.
windows_program="Z:${program//\//\\}"
wine_start start /wait /min "$windows_program"
app=$WINE_PID
wait_for Orvinta TApplication || fail "no application window when started minimised"
sleep 1
[[ $(field 4 "$(window Orvinta TApplication)") == 1 ]] || fail "not minimised"
[[ $(field 6 "$(window 'Орвинта' TForm1)") == 0 ]] || fail "the main window shows while minimised"
shown() {
  for ((i = 0; i < 25; i++)); do
    [[ $(field 6 "$(window 'Орвинта' TForm1)") == "$1" ]] && return 0
    sleep 0.2
  done
  return 1
}
probe restore Orvinta  # as a click on the task-bar entry
shown 1 || fail "Restore did not show the window"
# The window's Minimize button minimises the whole program; Restore brings it back.
probe minimize 'Орвинта'
shown 0 || fail "Minimize left the window on the screen"
[[ $(field 4 "$(window Orvinta TApplication)") == 1 ]] || fail "Minimize did not minimise the program"
probe restore Orvinta
shown 1 || fail "Restore did not show the window again"
activate
xdotool key alt+F4
wait_exit "$app"
((code == 0)) || fail "exit code $code after a minimised start"

# Started maximised.
wine_start start /wait /max "$windows_program"
app=$WINE_PID
wine_wait_window 'Орвинта' >/dev/null || fail "no main window when started maximised"
[[ $(field 5 "$(window 'Орвинта' TForm1)") == 1 ]] || fail "not maximised"
activate
xdotool key alt+F4
wait_exit "$app"
((code == 0)) || fail "exit code $code after a maximised start"

echo "1 passed, 0 failed"
