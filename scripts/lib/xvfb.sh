# Sourced by scripts and tests: starts a virtual X display on a free display number.
#
#   start_xvfb [WIDTHxHEIGHT]    exports DISPLAY, sets XVFB_PID; stop with: kill "$XVFB_PID"
#
# Xvfb picks the number itself (-displayfd), so parallel runs never share a display. It keeps
# its X resources (-noreset) when the last client leaves, so a resource set before the program
# starts (Xft.dpi: set_screen_dpi) is still there when it connects.
#
#   set_screen_dpi PIXELS-PER-INCH   the screen's logical resolution, as desktops set it (Xft.dpi)
#   start_window_manager             starts openbox, sets WM_PID, and returns once it manages the
#                                    screen (at most 20 s); a window mapped before that may never
#                                    be shown, so start programs only after it
#   wait_for_window TITLE-PATTERN [SECONDS]
#                                    waits (10 s unless told) for a visible window, prints its id

start_xvfb() {
  local size=${1:-1920x1080} fifo
  fifo=$(mktemp -u -t orvinta-xvfb-XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 20 number <"$fifo" || { rm -f "$fifo"; echo "Xvfb did not start" >&2; return 1; }
  rm -f "$fifo"
  export DISPLAY=:$number
}

set_screen_dpi() {
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1"$'\n'
}

# A window manager announces that it is in charge by setting _NET_SUPPORTING_WM_CHECK on the
# root window once it has taken over the screen.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "The window manager (openbox) did not start on $DISPLAY" >&2
  return 1
}

wait_for_window() {
  local id
  for _ in $(seq $((${2:-10} * 10))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [[ -n $id ]] &&
      { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
