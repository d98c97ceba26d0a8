# Wine environment for tests of the Windows program. Source it from a bash test:
#
#   . "$root/tests/win32/wine-env.sh" || exit 1
#
# Sourcing installs what is missing (wine, Xvfb, xdotool, the mingw C compiler; as
# root or with password-less sudo), creates a fresh temporary Wine prefix, starts Xvfb
# on a free display unless DISPLAY already works, and removes it all on exit (an EXIT
# trap; a test that sets its own EXIT trap calls wine_env_cleanup in it).
#
# Exported:
#   WINE_ENV_DIR   temporary folder that holds everything below
#   WINEPREFIX     the prefix; WINEARCH, WINEDEBUG, WINEDLLOVERRIDES set for quiet runs;
#                  windows are not left to a window manager: Wine draws their frames
#   DISPLAY        the X display that Wine windows appear on
#   HOME           a temporary home folder, so Wine never touches the real one
#   WINE_C         drive C: as a Unix path
#   WINE_OPEN_LOG  what the shell was asked to open: .doc and .xls files are handed to
#                  a recorder that appends each request's argument as one UTF-8 line
# Honoured:
#   WINE_ENV_LOG_PIXELS  the screen's resolution in pixels per inch (96 unless set)
#   WINE_ENV_ARCH        win64 (64-bit Windows, the default) or win32 (32-bit Windows)
#   WINE_ENV_WINDOWS_VERSION  the Windows version the prefix claims to be (winecfg -v: win7,
#                        win10...); Wine's own default unless set
# Functions:
#   wine_path 'c:\DIR\NAME'          prints the Unix path of a Windows path on drive C
#   wine_start EXE [ARGS...]          starts EXE in the background, sets WINE_PID
#   wine_stop [PID]                   ends the program started last (or PID)
#   wine_wait_window TITLE [SECONDS]  waits for a visible window whose title is exactly
#                                     TITLE and prints its X window id
#   wine_wait_opened COUNT [SECONDS]  waits until WINE_OPEN_LOG has COUNT lines
#   wine_env_cleanup                  stops Wine and Xvfb, removes WINE_ENV_DIR

wine_env_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

wine_env_log() { printf 'wine-env: %s\n' "$*" >&2; }

. "$wine_env_here/../../scripts/lib/packages.sh"

wine_env_cleanup() {
  if [[ -n ${WINEPREFIX:-} && -d ${WINEPREFIX:-} ]]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  if [[ -n ${WINE_ENV_XVFB_PID:-} ]]; then
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    WINE_ENV_XVFB_PID=
  fi
  if [[ -n ${WINE_ENV_DIR:-} && -d $WINE_ENV_DIR ]]; then
    rm -rf "$WINE_ENV_DIR"
  fi
  return 0
}

wine_path() {
  local p=${1#[cC]:}
  printf '%s\n' "$WINE_C${p//\\//}"
}

wine_start() {
  wine "$@" >>"$WINE_ENV_DIR/programs.log" 2>&1 &
  WINE_PID=$!
}

wine_stop() {
  local pid=${1:-${WINE_PID:-}} i
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

wine_wait_window() {
  local title=$1 seconds=${2:-20} id
  local deadline=$((SECONDS + seconds))
  # Anchored, with the pattern's special characters escaped.
  local pattern
  pattern="^$(printf '%s' "$title" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  while ((SECONDS <= deadline)); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1) || true
    if [[ -n $id ]]; then
      printf '%s\n' "$id"
      return 0
    fi
    sleep 0.2
  done
  wine_env_log "no window titled '$title' after ${seconds} s"
  return 1
}

wine_wait_opened() {
  local count=$1 seconds=${2:-20}
  local deadline=$((SECONDS + seconds))
  while ((SECONDS <= deadline)); do
    if [[ -f $WINE_OPEN_LOG ]] && (($(wc -l <"$WINE_OPEN_LOG") >= count)); then
      return 0
    fi
    sleep 0.2
  done
  wine_env_log "fewer than $count open requests after ${seconds} s"
  return 1
}

# Starts Xvfb on a display number that it picks itself (-displayfd), with the screen
# WINE_ENV_SCREEN (width x height x depth, 1280x1024x24 unless set).
wine_env_start_xvfb() {
  local file=$WINE_ENV_DIR/display i
  Xvfb -displayfd 3 -screen 0 "${WINE_ENV_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$file" \
    >"$WINE_ENV_DIR/xvfb.log" 2>&1 &
  WINE_ENV_XVFB_PID=$!
  for ((i = 0; i < 100; i++)); do
    [[ -s $file ]] && break
    sleep 0.1
  done
  [[ -s $file ]] || { wine_env_log "Xvfb did not start"; return 1; }
  DISPLAY=:$(head -n 1 "$file")
  export DISPLAY
}

# Registers the recorder as the program that opens .doc and .xls files. Wine 8 does
# not merge HKCU\Software\Classes into HKEY_CLASSES_ROOT, so the association goes
# to the machine's classes, the ones ShellExecute reads.
wine_env_register_recorder() {
  local dir=$WINEPREFIX/drive_c/orvinta-test
  mkdir -p "$dir"
  i686-w64-mingw32-gcc-posix -O2 -municode -static -o "$dir/recorder.exe" \
    "$wine_env_here/recorder.c" || return 1
  {
    echo 'REGEDIT4'
    local ext
    for ext in doc xls; do
      printf '\n[HKEY_CLASSES_ROOT\\.%s]\n@="OrvintaTest.Recorder"\n' "$ext"
    done
    echo
    echo '[HKEY_CLASSES_ROOT\OrvintaTest.Recorder\shell\open\command]'
    printf '%s\n' '@="\"C:\\orvinta-test\\recorder.exe\" \"%1\""'
    # There is no window manager: Wine draws the frames itself and activates windows as
    # Windows does, instead of waiting for a manager that never answers.
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
    echo '"Managed"="N"'
  } >"$dir/associations.reg"
  wine reg import 'C:\orvinta-test\associations.reg'
}

wine_env_make_prefix() {
  local -x WINEPREFIX=$1
  # Ending the server writes the registry out; waiting for it to idle out is slower.
  wineboot -i && wine_env_register_recorder && wineserver -k && wineserver -w
}

# wineboot takes several seconds, so a finished prefix is kept as a template per
# user, architecture, Wine version and version of this harness, and each test gets a copy of it.
wine_env_template() {
  local key
  key=$({
    dpkg-query -W -f='${Version}' wine64
    cat "$wine_env_here/wine-env.sh" "$wine_env_here/recorder.c"
  } | md5sum | cut -c1-12)
  local base=${TMPDIR:-/tmp}/orvinta-wine-template-$UID-$WINEARCH
  WINE_ENV_TEMPLATE=$base-$key
  [[ -f $WINE_ENV_TEMPLATE/.ready ]] && return 0

  local tmp d
  tmp=$(mktemp -d "$WINE_ENV_TEMPLATE.XXXXXX") || return 1
  wine_env_log "creating the prefix template $WINE_ENV_TEMPLATE"
  if ! wine_env_make_prefix "$tmp" >"$WINE_ENV_DIR/template.log" 2>&1; then
    wine_env_log "template failed, see $WINE_ENV_DIR/template.log"
    rm -rf "$tmp"
    return 1
  fi
  # The user folders (Desktop, Documents...) point into the home folder of the run
  # that made the template; make them plain folders inside the prefix.
  for d in "$tmp"/drive_c/users/*/*; do
    if [[ -L $d ]]; then rm "$d" && mkdir "$d"; fi
  done
  touch "$tmp/.ready"
  # Another test may have finished the same template meanwhile: keep the first.
  mv -T "$tmp" "$WINE_ENV_TEMPLATE" 2>/dev/null || rm -rf "$tmp"
  for d in "$base"-*; do
    [[ $d == "$WINE_ENV_TEMPLATE" || $d == "$WINE_ENV_TEMPLATE".* ]] || rm -rf "$d"
  done
}

# Copies the template: Windows binaries as hard links (Wine only maps them), all
# other files (registry, ini files) as real copies that the test may change.
wine_env_copy_template() {
  local to=$1
  cp -al "$WINE_ENV_TEMPLATE" "$to" 2>/dev/null || { rm -rf "$to"; cp -a "$WINE_ENV_TEMPLATE" "$to"; }
  find "$to" -type f -links +1 ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.nls' \
    -o -iname '*.sys' -o -iname '*.drv' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' \
    -o -iname '*.tlb' -o -iname '*.ax' -o -iname '*.com' -o -iname '*.ds' \) \
    -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f"; done' sh {} +
}

wine_env_setup() {
  ensure_architecture i386 && ensure_packages "${ORVINTA_WINE_PACKAGES[@]}" || return 1

  WINE_ENV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvinta-wine.XXXXXX") || return 1
  trap wine_env_cleanup EXIT
  export WINE_ENV_DIR
  export HOME=$WINE_ENV_DIR/home
  export WINEPREFIX=$WINE_ENV_DIR/prefix WINEARCH=${WINE_ENV_ARCH:-win64} WINEDEBUG=-all
  # No Mono or Gecko installers; no menu entries or file types for the host desktop;
  # no hand-over of files to the host's browser.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d"
  export WINE_C=$WINEPREFIX/drive_c
  export WINE_OPEN_LOG=$WINE_C/orvinta-test/opened.log
  mkdir -p "$HOME"

  if [[ -z ${DISPLAY:-} ]] || ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    wine_env_start_xvfb || return 1
  fi

  wine_env_template || return 1
  wine_env_copy_template "$WINEPREFIX" || return 1
  # A server that stays up until cleanup spares each program its start.
  wineserver -p
  if [[ -n ${WINE_ENV_WINDOWS_VERSION:-} ]]; then
    wine winecfg -v "$WINE_ENV_WINDOWS_VERSION" >/dev/null 2>&1 || return 1
    wine_env_log "Windows version: $(wine cmd /c ver 2>/dev/null | tr -d '\r' | grep -m1 .)"
  fi
  # The screen's resolution, when a test asks for another than 96 pixels per inch.
  if [[ -n ${WINE_ENV_LOG_PIXELS:-} ]]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
      /d "$WINE_ENV_LOG_PIXELS" /f >/dev/null 2>&1 || return 1
  fi
}

wine_env_setup
