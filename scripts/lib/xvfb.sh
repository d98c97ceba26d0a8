# Sourced by scripts and tests: starts a virtual X display on a free display number.
#
#   start_xvfb [WIDTHxHEIGHT]    exports DISPLAY, sets XVFB_PID; stop with: kill "$XVFB_PID"
#
# Xvfb picks the number itself (-displayfd), so parallel runs never share a display. It keeps
# its X resources (-noreset) when the last client leaves, so a resource set before the program
# starts (Xft.dpi: set_screen_dpi) is still there when it connects.
#
#   set_screen_dpi PIXELS-PER-INCH   the screen's logical resolution, as desktops set it (Xft.dpi)
#   wait_for_window TITLE-PATTERN    waits up to 10 s for a visible window and prints its id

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

wait_for_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [[ -n $id ]] &&
      { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
