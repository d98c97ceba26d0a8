# Driving Orvinta.exe under Wine as a user would, for the tests of the program. Source it first,
# with the test's arguments; it runs the test again as an ordinary user where it was started as
# root (unprivileged.sh), then makes a fresh Wine prefix on a virtual screen of
# WINE_ENV_SCREEN (1920x1080x24 unless the test set it) and starts its server (wine-env.sh).
# Set probe_exe to window_probe.exe before using the functions below.
#
#   . "$here/program-driver.sh" "$@"
#
# fail MESSAGE            prints MESSAGE and the program's windows, exits 1
# probe ARGS...           runs window_probe (show, restore, minimize)
# window TITLE CLASS      the probe's line for that top-level window (empty when there is none)
# field N LINE            the Nth tab-separated field of a probe line
# wait_for TITLE CLASS [gone]   waits until that window exists (or, with "gone", no longer does)
# activate                brings the main window to the front with a click on its title bar
# click_button CAPTION    a mouse click on the main window's button with that caption
# open_first_document WHO a click on Button1 must be the first request and write DOC1 whole
# failure_box             the failure box's controls, one probe line each (empty when none)
# opened N                the Nth request that reached the shell
# same_file WINPATH FILE  fails unless the file at WINPATH has FILE's bytes
# wait_exit PID           waits until PID has ended; its exit code in $code

here_driver=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_driver/unprivileged.sh"
run_unprivileged "$0" "$@"
unset DISPLAY
export WINE_ENV_SCREEN=${WINE_ENV_SCREEN:-1920x1080x24}
. "$here_driver/wine-env.sh" || exit 1

fail() {
  echo "FAIL: $*" >&2
  probe show Орвинта >&2  # what the windows looked like
  exit 1
}
probe() { wine "$probe_exe" "$@" 2>/dev/null || true; }
# The line of the top-level window captioned $1 of window class $2 (empty when there is none).
window() { probe show "$1" | awk -F'\t' -v c="$2" '$1 == "window" && $2 == c' | head -n 1; }
field() { cut -f "$1" <<<"$2"; }
# Waits until window $1 of class $2 exists (or, with "gone", no longer does).
wait_for() {
  local i
  for ((i = 0; i < 50; i++)); do
    if [[ -n $(window "$1" "$2") ]]; then [[ ${3:-} != gone ]] && return 0
    else [[ ${3:-} == gone ]] && return 0; fi
    sleep 0.2
  done
  return 1
}
# A click on the main window's title bar makes it the foreground window, as for a user (the
# program that the shell started may have taken that place).
activate() {
  local main left top try i
  for ((try = 0; try < 3; try++)); do
    main=$(window 'Орвинта' TForm1)
    IFS=, read -r left top _ <<<"$(field 7 "$main")"
    xdotool mousemove $((left + 150)) $((top + 8)) click 1
    for ((i = 0; i < 10; i++)); do
      [[ $(field 9 "$(window 'Орвинта' TForm1)") == 1 ]] && return 0
      sleep 0.2
    done
  done
  fail "the main window does not come to the front"
}
click_button() {
  local button x y w h
  button=$(probe show 'Орвинта' | awk -F'\t' -v c="$1" '$1 == "child" && $5 == c')
  [[ -n $button ]] || fail "no button '$1'"
  IFS=, read -r x y w h <<<"$(field 4 "$button")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
open_first_document() {
  local expected='c:\ORVINTA\Анализ динамики затрат.xls'
  activate
  click_button 'Анализ динамики затрат'
  wine_wait_opened 1 || fail "$1 opened nothing"
  [[ $(opened 1) == "$expected" ]] || fail "$1 opened '$(opened 1)'"
  same_file "$expected" "$documents/DOC1.xls"
}
failure_box() {
  probe show Orvinta | awk -F'\t' '$1 == "window" && $2 == "#32770" {on = 1; next}
                                   $1 == "window" {on = 0} on'
}
opened() { sed -n "${1}p" "$WINE_OPEN_LOG"; }
same_file() { cmp -s "$(wine_path "$1")" "$2" || fail "$1 is not $2 byte for byte"; }
wait_exit() {  # pid → its exit code in $code, once it has ended
  local i
  for ((i = 0; i < 50; i++)); do kill -0 "$1" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$1" 2>/dev/null && fail "the program did not end"
  code=0
  wait "$1" || code=$?
}
