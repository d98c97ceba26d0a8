# Driving the built Linux program as a user would, for the end-to-end tests: a temporary home
# folder, a stand-in for xdg-open that records what it was asked to open, a virtual display with a
# window manager, and the program's windows. Source it with `program` set to the program:
#
#   . "$here/driver.sh"
#
# start_session [HOME-NAME]    a fresh work folder ($work) with the home folder $HOME in it (its
#                              name as given: a test may want an awkward one), $folder its
#                              ORVINTA, the stand-in on PATH; everything goes when the test ends
# start_display [SIZE [PPI]]   a virtual display (1920x1080 unless told) at PPI pixels per inch,
#                              with its window manager up; a display started before goes first
# start_program [ARGS...]      the program (behind the command in the array program_wrapper, if
#                              any), its process in $app; then waits for its window, in $win
# fail MESSAGE                 prints MESSAGE, the folder and the program's output, exits 1
# focus_main                   gives the main window the keyboard focus (after a box, say)
# click_button1                a mouse click on Button1 (page 1, first row), the window focused
# requests / wait_requests N   how many requests reached the desktop / waits for N of them
# opened N                     the Nth request as the path it names, its bytes exact
# wait_box                     waits for a box captioned with the application title to have the
#                              keyboard focus, prints its id
# wait_gone ID                 waits until that box is gone
# answer KEYS... | answer close   answers the focused box with keys (or closes it with Alt+F4)
#                              and waits until it is gone
# close_program                Alt+F4 through the window manager; fails unless the program then
#                              ends with exit code 0 (within 15 s; the key is pressed again
#                              while the window stays)

here_driver=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_driver/../../scripts/lib/xvfb.sh"

pids=()
program_wrapper=()
stop_display() {
  ((${#pids[@]})) || return 0
  kill "${pids[@]}" 2>/dev/null || true
  # What does not end on TERM within five seconds is killed: the test never waits for ever.
  for _ in $(seq 50); do
    kill -0 "${pids[@]}" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
}

start_session() {
  work=$(mktemp -d -t orvinta-e2e-XXXXXX)
  trap 'stop_display; chattr -R -i "$work" 2>/dev/null; [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"' EXIT
  export HOME=$work/${1:-home}
  mkdir -p "$HOME" "$work/bin"
  cp "$here_driver/xdg-open" "$work/bin/xdg-open"
  export PATH="$work/bin:$PATH" ORVINTA_OPEN_LOG=$work/opened.log
  export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  : >"$ORVINTA_OPEN_LOG"
  folder=$HOME/ORVINTA
}

start_display() {
  stop_display
  start_xvfb "${1:-1920x1080}" || fail "no virtual display"
  pids+=("$XVFB_PID")
  [[ -z ${2:-} ]] || set_screen_dpi "$2"
  start_window_manager || fail "no window manager"
  pids+=("$WM_PID")
}

start_program() {
  # Its output goes to a file: nothing it leaves running may hold the test's output open.
  "${program_wrapper[@]}" "$program" "$@" >"$work/program.log" 2>&1 &
  app=$!
  pids+=("$app")
  win=$(wait_for_window '^Орвинта$') || fail "no main window"
}

fail() {
  echo "FAIL: $*" >&2
  ls -lA "$folder" >&2 2>/dev/null || true
  cat "$work/program.log" >&2 2>/dev/null || true
  exit 1
}

focus_main() {
  for _ in $(seq 50); do
    [[ $(xdotool getwindowfocus -f 2>/dev/null) == "$win" ]] && return 0
    xdotool windowactivate "$win" >/dev/null 2>&1 || true
    sleep 0.1
  done
  fail "the main window does not get the focus back"
}

click_button1() {
  focus_main
  xdotool mousemove --window "$win" 120 60 click 1
}

requests() { wc -l <"$ORVINTA_OPEN_LOG"; }
wait_requests() {
  for _ in $(seq 50); do
    (($(requests) >= $1)) && return 0
    sleep 0.1
  done
  return 1
}
opened() {
  /usr/bin/python3 -c 'import sys, urllib.parse
url = open(sys.argv[1], "rb").read().splitlines()[int(sys.argv[2]) - 1].decode("ascii")
assert url.startswith("file://"), url
sys.stdout.buffer.write(urllib.parse.unquote_to_bytes(url[len("file://"):]))' \
    "$ORVINTA_OPEN_LOG" "$1"
}

box_id() { xdotool search --onlyvisible --name '^orvinta$' 2>/dev/null | head -n 1; }
wait_box() {
  local id
  for _ in $(seq 100); do
    id=$(box_id) && [[ -n $id && $(xdotool getwindowfocus -f 2>/dev/null) == "$id" ]] &&
      { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
wait_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^orvinta$' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
answer() {
  local box
  box=$(wait_box) || fail "no box to answer with $*"
  # A key that arrives before the box is ready is lost: a single key is pressed again while the
  # box is still there.
  for _ in 1 2 3; do
    sleep 0.3
    if [[ $1 == close ]]; then xdotool key alt+F4; else xdotool key "$@"; fi
    wait_gone "$box" && return 0
    (($# == 1)) || break
  done
  wait_gone "$box" || fail "the box stayed after: $*"
}

close_program() {
  local code=0 try
  # A key pressed before the window manager has caught up is lost: while the window is still
  # there 5 s later, Alt+F4 is pressed again (three times at most).
  for try in 1 2 3; do
    focus_main
    xdotool key alt+F4
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break 2; sleep 0.1; done
    xdotool getwindowname "$win" >/dev/null 2>&1 || break
    echo "the window is still there 5 s after Alt+F4 ($try); windows: $(window_list)" >&2
  done
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$app" 2>/dev/null || fail "the program still runs after Alt+F4; windows: $(window_list)"
  wait "$app" || code=$?
  ((code == 0)) || fail "exit code $code"
}

# The visible windows, with their names and the one that has the focus, for a failure message.
window_list() {
  local id
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    printf '%s "%s"; ' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
  done
  printf 'focus %s' "$(xdotool getwindowfocus -f 2>/dev/null)"
}
