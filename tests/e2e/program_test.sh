#!/usr/bin/env bash
# The built program on a real X server (Xvfb) with a window manager, as a user drives it: a click
# and a key press open the right documents, a read-only copy brings up the failure box, the window
# works after it, and Alt+F4 ends the program with exit code 0.
#
#   program_test.sh PATH-TO-orvinta
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/driver.sh"

start_session
# A home folder whose name a command shell would mangle: the path must reach the desktop as is.
export HOME="$work/home \"quoted\" 'single' \$(touch $work/pwned) \`touch $work/pwned2\`"
mkdir -p "$HOME"
folder=$HOME/ORVINTA
start_display
start_program --some-argument "$work/ignored.doc"
same_file() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }

xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
sleep 0.3
[[ -d $folder ]] || fail "the document folder was not made at start-up"
[[ ! -s $ORVINTA_OPEN_LOG ]] || fail "something was opened at start-up"
# The outer frame's top-left corner at 969, 115 on this wide screen; the client area 584 × 391.
geometry=$(xwininfo -id "$win")
field() { awk -F: -v f="$1" '$1 ~ f {gsub(/ /, "", $2); print $2}' <<<"$geometry"; }
(($(field 'Absolute upper-left X') - $(field 'Relative upper-left X') == 969)) || fail "$geometry"
(($(field 'Absolute upper-left Y') - $(field 'Relative upper-left Y') == 115)) || fail "$geometry"
[[ $(field Width)x$(field Height) == 584x391 ]] || fail "$geometry"
# The task-bar caption is the application title, from the executable's name.
[[ $(xprop -id "$win" _NET_WM_ICON_NAME) == *'"orvinta"'* ]] || fail "$(xprop -id "$win" _NET_WM_ICON_NAME)"

# A click on Button1 (page 1, left column, first row).
click_button1
wait_requests 1 || fail "the click opened nothing"
expected="$folder/Анализ динамики затрат.xls"
[[ $(opened 1) == "$expected" ]] || fail "click opened '$(opened 1)'"
same_file "$expected" "$here/../../store/documents/DOC1.xls"

# Ctrl+Tab shows page 2 with Button11 focused; Down twice and Enter open entry 13.
xdotool key --window "$win" ctrl+Tab Down Down Return
wait_requests 2 || fail "the key press opened nothing"
expected="$folder/ЗРК О правах ребенка.doc"
[[ $(opened 2) == "$expected" ]] || fail "Enter opened '$(opened 2)'"
same_file "$expected" "$here/../../store/documents/DOC13.doc"

# The same document again, now read-only: the failure box, captioned with the title.
if ((EUID == 0)); then chattr +i "$expected"; else chmod a-w "$expected"; fi
xdotool key --window "$win" Return
answer Return
(($(requests) == 2)) || fail "the desktop was asked after a failure"
if ((EUID == 0)); then chattr -i "$expected"; else chmod u+w "$expected"; fi

# The window works again: the same button, still focused, opens its document.
kill -0 "$app" 2>/dev/null || fail "the program ended after the failure box"
focus_main
sleep 0.2
xdotool key Return
wait_requests 3 || { cat "$ORVINTA_OPEN_LOG" >&2; fail "the window did not work after the failure box"; }
[[ $(opened 3) == "$expected" ]] || fail "third request '$(opened 3)'"

[[ ! -e $work/pwned && ! -e $work/pwned2 ]] || fail "a path went through a command shell"

# Alt+F4 closes the window and the program ends with exit code 0.
close_program
[[ -f $expected ]] || fail "an extracted file was removed at exit"
echo "1 passed, 0 failed"
