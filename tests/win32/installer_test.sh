#!/usr/bin/env bash
# The installer under Wine, as an administrator deploys it and a user meets it: a silent install
# puts the 32-bit Orvinta.exe into Program Files (x86) on 64-bit Windows, Program Files on 32-bit
# Windows (WINE_ENV_ARCH=win32), and a shortcut "Орвинта" with the application icon into
# the Start menu, and lists the program in Apps with the version and publisher of its version
# resource; the shortcut starts the program, which opens a document; a package of a later
# version replaces it in place; a silent uninstall removes the program, the shortcut and the
# entry, and leaves c:\ORVINTA and the documents in it alone.
#
#   installer_test.sh ORVINTA.MSI LATER.MSI LATER_VERSION ORVINTA.EXE ICON.ico \
#                     WINDOW_PROBE.EXE INSTALLER_PROBE.EXE DOCUMENTS_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/program-driver.sh" "$@"
msi=$1 later_msi=$2 later_version=$3 program=$4 icon=$5 probe_exe=$6 installer_probe=$7
documents=$8
export LC_ALL=C.UTF-8  # Cyrillic names on Wine's command lines

windows_path() { local p=$1; printf 'Z:%s\n' "${p//\//\\}"; }  # of a Linux file
unix_path() { winepath -u "$1" 2>/dev/null; }
msiexec() { wine msiexec "$@" /qn || fail "msiexec $* ended with $?"; }
# A 32-bit program's folder: on 64-bit Windows the one for 32-bit programs.
program_files='C:\Program Files'
[[ $WINEARCH == win32 ]] || program_files+=' (x86)'
installed=$(wine_path "$program_files\Orvinta")
# The Start menu of all users, where Windows puts a per-machine package's shortcuts; Wine 8 puts
# them into the user's own.
menus=("$WINE_C/ProgramData/Microsoft/Windows/Start Menu/Programs"
  "$WINE_C/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
shortcuts() { find "${menus[@]}" -maxdepth 1 -name '*.lnk' 2>/dev/null; }
# Apps: NAME VERSION PUBLISHER of each program that the system can uninstall.
apps() {
  wine reg export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 'C:\apps.reg' /y \
    >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$WINE_C/apps.reg" | tr -d '\r' | awk -F'"' '
    /^\[/ { if (name != "") print name "\t" version "\t" publisher; name = version = publisher = "" }
    $2 == "DisplayName" { name = $4 }
    $2 == "DisplayVersion" { version = $4 }
    $2 == "Publisher" { publisher = $4 }
    END { if (name != "") print name "\t" version "\t" publisher }'
}

# The user's documents from before: the program's folder, with a file of the user's own.
mkdir "$WINE_C/ORVINTA"
printf 'my own notes' >"$WINE_C/ORVINTA/заметки.txt"

# Silent install, as an administrator deploys it.
msiexec /i "$(windows_path "$msi")"
[[ $(ls "$installed") == Orvinta.exe ]] || fail "$program_files\\Orvinta holds: $(ls "$installed")"
cmp -s "$installed/Orvinta.exe" "$program" || fail "the installed program is not the built one"
[[ $(shortcuts) == */Орвинта.lnk ]] || fail "Start-menu shortcuts: $(shortcuts)"
link=$(wine "$installer_probe" shortcut "$(shortcuts)") || fail "the shortcut cannot be read"
IFS=$'\t' read -r target folder icon_file _ <<<"$link"
[[ $target == "$program_files\Orvinta\Orvinta.exe" ]] || fail "the shortcut starts $target"
[[ ${folder%\\} == "$program_files\Orvinta" ]] || fail "the shortcut starts in $folder"
cmp -s "$(unix_path "$icon_file")" "$icon" || fail "the shortcut's icon $icon_file is not $icon"
resource=$(wine "$installer_probe" version "$program_files\Orvinta\Orvinta.exe")
IFS=$'\t' read -r company product_version <<<"$resource"
[[ $(apps | grep -c '^Орвинта'$'\t') == 1 ]] || fail "Apps lists: $(apps)"
[[ $(apps | grep '^Орвинта'$'\t') == "Орвинта"$'\t'"$product_version"$'\t'"$company" ]] ||
  fail "Apps lists '$(apps | grep '^Орвинта')', the version resource says '$resource'"

# The user starts it from the Start menu and opens a document.
wine start /unix "$(shortcuts)"
wine_wait_window 'Орвинта' >/dev/null || fail "the shortcut started no main window"
[[ -n $(window Orvinta TApplication) ]] || fail "no application window captioned Orvinta"
open_first_document "the installed program"
activate
xdotool key alt+F4
wait_for 'Орвинта' TForm1 gone || fail "the installed program did not end"

# A later version replaces this one in place.
msiexec /i "$(windows_path "$later_msi")"
[[ $(apps | grep '^Орвинта'$'\t' | cut -f 2) == "$later_version" ]] ||
  fail "after the upgrade Apps lists: $(apps)"
[[ $(ls "$installed") == Orvinta.exe && $(shortcuts) == */Орвинта.lnk ]] ||
  fail "after the upgrade: $(ls "$installed"), $(shortcuts)"

# Silent uninstall: the program, its shortcut and its entry go; the documents stay.
msiexec /x "$(windows_path "$later_msi")"
[[ ! -e $installed ]] || fail "$program_files\\Orvinta is still there: $(ls "$installed")"
[[ -z $(shortcuts) ]] || fail "shortcuts left: $(shortcuts)"
[[ -z $(apps | grep '^Орвинта') ]] || fail "Apps still lists: $(apps)"
same_file 'c:\ORVINTA\Анализ динамики затрат.xls' "$documents/DOC1.xls"
[[ $(cat "$WINE_C/ORVINTA/заметки.txt") == 'my own notes' ]] || fail "the user's file changed"
echo "1 passed, 0 failed"
