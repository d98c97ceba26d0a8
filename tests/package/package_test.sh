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

. "$source/tests/e2e/driver.sh"
start_session

# Each step is bounded and its time said, so that a slow or stuck machine shows where.
step() { echo "${SECONDS}s: $*"; }

deb=${ORVINTA_DEB:-}
if [[ -z $deb ]]; then
  step cpack
  timeout 60 cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
  deb=$(echo "$work"/out/orvinta_*.deb)
fi
[[ -f $deb ]] || fail "no package: $deb"

step lintian
timeout 150 lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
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
step "the unpacked program"
export PATH="$root/usr/bin:$PATH"
program=$(sed -n 's/^Exec=//p' "$entry")
start_display
start_program
[[ $(readlink -f "/proc/$app/exe") == "$(readlink -f "$root/usr/bin/orvinta")" ]] ||
  fail "not the unpacked program"

# The documents travel inside the stripped program: a click writes the first one.
click_button1
wait_requests 1 || fail "the click opened nothing"
cmp -s "$folder/Анализ динамики затрат.xls" "$source/store/documents/DOC1.xls" ||
  fail "the click did not write the first document"

step "closing it"
close_program
step done
echo "1 passed, 0 failed"
