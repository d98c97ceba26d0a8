#!/usr/bin/env bash
# The built program on a real X server (Xvfb) with a window manager, as a user goes on with a
# workbook she filled in and saved: each press on its button asks about her copy, and each answer
# does what it says. Enter opens her file as it is; Escape and closing the box do nothing;
# Tab to «Новый бланк» and Enter keep her file under a name of its own and open a new blank. Her
# bytes are in the folder after every answer.
#
#   own_copy_test.sh PATH-TO-orvinta DOCUMENTS-FOLDER
set -euo pipefail
program=$1 documents=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d -t orvinta-own-copy-XXXXXX)
mkdir -p "$work/home" "$work/bin"
cp "$here/xdg-open" "$work/bin/xdg-open"
export HOME=$work/home PATH="$work/bin:$PATH" ORVINTA_OPEN_LOG=$work/opened.log
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
: >"$ORVINTA_OPEN_LOG"
folder=$HOME/ORVINTA
copy="$folder/Анализ динамики затрат.xls"
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  ls -l "$folder" >&2 2>/dev/null || true
  cat "$work/program.log" >&2 2>/dev/null || true
  exit 1
}

. "$here/../../scripts/lib/xvfb.sh"
start_xvfb 1920x1080
pids+=("$XVFB_PID")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

"$program" 2>"$work/program.log" &
app=$!
pids+=($app)

requests() { wc -l <"$ORVINTA_OPEN_LOG"; }
wait_requests() {  # count
  for _ in $(seq 50); do
    (($(requests) >= $1)) && return 0
    sleep 0.1
  done
  return 1
}
box_id() { xdotool search --onlyvisible --name '^orvinta$' 2>/dev/null | head -n 1; }
# Waits for a box captioned with the application title to have the keyboard focus, prints its id.
wait_box() {
  local id
  for _ in $(seq 100); do
    id=$(box_id) && [[ -n $id && $(xdotool getwindowfocus -f 2>/dev/null) == "$id" ]] &&
      { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
wait_gone() {  # window id
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^orvinta$' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
# A click on Button1 (page 1, first row), once the main window has the focus again.
press_button1() {
  for _ in $(seq 50); do
    [[ $(xdotool getwindowfocus -f 2>/dev/null) == "$win" ]] && break
    xdotool windowactivate "$win" >/dev/null 2>&1 || true
    sleep 0.1
  done
  xdotool mousemove --window "$win" 120 60 click 1
}
# Answers the question about her copy with the keys given (or "close": Alt+F4 to the box).
answer() {
  local box
  box=$(wait_box) || fail "no question about the user's copy"
  sleep 0.3  # a key that arrives before the box is ready is lost
  if [[ $1 == close ]]; then xdotool key alt+F4; else xdotool key "$@"; fi
  wait_gone "$box" || fail "the question stayed after: $*"
}
only_files() {  # the names the folder must hold, and nothing else
  local expected listed
  expected=$(printf '%s\n' "$@" | sort)
  listed=$(cd "$folder" && ls -A | sort)
  [[ $listed == "$expected" ]] || fail "the folder holds: $listed"
}

win=$(wait_for_window '^Орвинта$') || fail "no main window"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
sleep 0.3

# The first press writes the workbook; she fills in the year and saves.
press_button1
wait_requests 1 || fail "the first press opened nothing"
cmp -s "$copy" "$documents/DOC1.xls" || fail "the first press did not write the workbook"
printf 'the year 2026, filled in and saved' >"$copy"
mine=$(cat "$copy")
name=$(basename "$copy")

# Enter: «Открыть мой», the default. Her file is opened as it is.
press_button1
answer Return
wait_requests 2 || fail "Enter opened nothing"
[[ $(sed -n 2p "$ORVINTA_OPEN_LOG") == "file://"* ]] || fail "not a file: $(sed -n 2p "$ORVINTA_OPEN_LOG")"
[[ $(cat "$copy") == "$mine" ]] || fail "Enter changed her file"
only_files "$name"

# Escape, and closing the box: «Отмена». Nothing happens.
for how in Escape close; do
  press_button1
  answer "$how"
  sleep 0.5
  (($(requests) == 2)) || fail "$how asked the desktop to open something"
  [[ $(cat "$copy") == "$mine" ]] || fail "$how changed her file"
  only_files "$name"
done

# Tab to «Новый бланк», Enter: her file is kept beside it, she is told where, and the new blank
# is written and opened.
press_button1
answer Tab Return
told=$(wait_box) || fail "she was not told where her file is"
sleep 0.3
xdotool key Return
wait_gone "$told" || fail "the box that told her stayed"
wait_requests 3 || fail "the new blank was not opened"
cmp -s "$copy" "$documents/DOC1.xls" || fail "the new blank is not the workbook"
kept=$(cd "$folder" && ls -A | grep -vxF "$name") || fail "her file was not kept"
[[ $kept =~ ^'Анализ динамики затрат (мой, '[0-9]{2}\.[0-9]{2}\.[0-9]{4}' '[0-9]{2}-[0-9]{2}')'\.xls$ ]] ||
  fail "her file was kept as '$kept'"
[[ $(cat "$folder/$kept") == "$mine" ]] || fail "the kept file is not hers"
decoded() {
  /usr/bin/python3 -c 'import sys, urllib.parse
print(urllib.parse.unquote(sys.argv[1][len("file://"):]))' "$(sed -n "${1}p" "$ORVINTA_OPEN_LOG")"
}
[[ $(decoded 2) == "$copy" && $(decoded 3) == "$copy" ]] || fail "opened $(decoded 2), $(decoded 3)"

kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
