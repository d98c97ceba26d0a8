#!/usr/bin/env bash
# The Debian package, made from the built tree with CPack (or the one ORVINTA_DEB names), as it
# lands on a user's machine: lintian finds nothing, the dependencies were read from the program,
# the unpacked tree holds the program, a valid desktop entry that starts it, the manual page and
# an icon of each drawn size; the unpacked program shows its window and closes with exit code 0.
#
#   package_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build=$1
source=$2

work=$(mktemp -d -t orvinta-package-XXXXXX)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

deb=${ORVINTA_DEB:-}
if [[ -z $deb ]]; then
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
  deb=$(echo "$work"/out/orvinta_*.deb)
fi
[[ -f $deb ]] || fail "no package: $deb"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
[[ $(dpkg-deb -f "$deb" Package) == orvinta ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libc6; do
  [[ $depends == *"$library ("* ]] || fail "Depends lacks $library: $depends"
done
[[ $depends == *"fonts-liberation2 | fonts-liberation"* ]] || fail "Depends lacks the face: $depends"
# The cover is decoded when the program is built: it loads no JPEG library.
[[ $depends != *libjpeg* ]] || fail "Depends names libjpeg: $depends"

root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/orvinta
[[ -x $program ]] || fail "no program"
file -b "$program" | grep -q ', stripped' || fail "the program is not stripped"
entry=$root/usr/share/applications/orvinta.desktop
desktop-file-validate "$entry" || fail "desktop entry"
for line in 'Name=Орвинта' 'Exec=orvinta' 'Icon=orvinta' 'Terminal=false' 'Categories=Office;'; do
  grep -qxF "$line" "$entry" || fail "desktop entry lacks $line"
done
grep -q '^Comment=.*28 документов' "$entry" || fail "desktop entry comment"
[[ -f $root/usr/share/man/man1/orvinta.1.gz && -f $root/usr/share/doc/orvinta/copyright ]] ||
  fail "manual page or copyright"
for size in 16 32 48 64 128 256; do
  installed=$root/usr/share/icons/hicolor/${size}x$size/apps/orvinta.png
  cmp -s "$source/app/resources/icons/orvinta-$size.png" "$installed" || fail "icon: $installed"
  [[ $(identify -format '%wx%h' "$installed") == "${size}x$size" ]] || fail "icon $size size"
done

# The unpacked program, started as the desktop entry starts it, on a display of its own.
home=$work/home
mkdir -p "$home" "$work/bin"
cp "$source/tests/e2e/xdg-open" "$work/bin/xdg-open"
export HOME=$home PATH="$root/usr/bin:$work/bin:$PATH" ORVINTA_OPEN_LOG=$work/opened.log
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Xvfb picks a free display number itself.
. "$source/scripts/lib/xvfb.sh"
start_xvfb 1920x1080
pids+=("$XVFB_PID")
start_window_manager
pids+=("$WM_PID")

exec=$(sed -n 's/^Exec=//p' "$entry")
$exec 2>"$work/program.log" &
app=$!
pids+=($app)
win=
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Орвинта$' 2>/dev/null | head -n 1) && [[ -n $win ]] &&
    break
  sleep 0.1
done
[[ -n $win ]] || fail "no window titled Орвинта: $(cat "$work/program.log")"
[[ $(readlink -f "/proc/$app/exe") == "$(readlink -f "$program")" ]] || fail "not the unpacked program"

# The documents travel inside the stripped program: a click writes the first one.
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool mousemove --window "$win" 120 60 click 1
for _ in $(seq 50); do [[ -s $ORVINTA_OPEN_LOG ]] && break; sleep 0.1; done
cmp -s "$home/ORVINTA/Анализ динамики затрат.xls" "$source/store/documents/DOC1.xls" ||
  fail "the click did not write the first document"

xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
set +e
wait "$app"
code=$?
set -e
((code == 0)) || fail "exit code $code"
echo "1 passed, 0 failed"
