#!/usr/bin/env bash
# Orvinta.exe under Wine when c:\ORVINTA, or the file in it, leads elsewhere: another account may
# create the folder first in the root of drive C and make it a junction or a link. Wine shows a
# Unix symbolic link as such a junction or link, and a Unix hard link as a hard link, so the links
# are made from the Linux side in the prefix. Each time the click fails with "Cannot create file",
# the file elsewhere keeps its bytes, nothing new appears there, and the shell is not asked. A file
# with a second name elsewhere is never written in place: it is the user's copy, asked about, and
# «Новый бланк» keeps it whole under its kept name. Then a plain folder and file work as usual.
#
#   document_folder_links_test.sh ORVINTA.EXE WINDOW_PROBE.EXE DOCUMENTS_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/program-driver.sh" "$@"
program=$1 probe_exe=$2 documents=$3

name='Анализ динамики затрат.xls'
path="c:\\ORVINTA\\$name"
folder=$WINE_C/ORVINTA
# Another account's files: a workbook of the same name, and an empty folder.
mkdir "$WINE_C/elsewhere" "$WINE_C/empty"
printf "someone else's workbook" >"$WINE_C/elsewhere/$name"
victim=$WINE_C/elsewhere/$name
others() { (cd "$WINE_C" && find elsewhere empty -printf '%p %s\n' && cat "elsewhere/$name"); }
before=$(others)

requests() { if [[ -f $WINE_OPEN_LOG ]]; then wc -l <"$WINE_OPEN_LOG"; else echo 0; fi; }
# Clicks the button of $path and expects the failure box, with nothing written anywhere.
expect_refused() {
  local case=$1 box before_requests
  before_requests=$(requests)
  activate
  click_button 'Анализ динамики затрат'
  wait_for Orvinta '#32770' || fail "$case: no failure box"
  box=$(failure_box)
  grep -qxF "Cannot create file $path." <(cut -f 5 <<<"$box") || fail "$case: the box says: $box"
  xdotool key Return
  wait_for Orvinta '#32770' gone || fail "$case: the box stayed"
  [[ $(others) == "$before" ]] || fail "$case: the other account's files changed: $(others)"
  (($(requests) == before_requests)) || fail "$case: the shell was asked"
}

# The folder is a link to another folder (a junction), there before the program starts.
ln -s "$WINE_C/elsewhere" "$folder"
wine_start "$program"
wine_wait_window 'Орвинта' >/dev/null || fail "no main window"
expect_refused "the folder leads to a folder with that file"
ln -sfn "$WINE_C/empty" "$folder"
expect_refused "the folder leads to an empty folder"

# A real folder, and the file in it is a second name of the other file, or a link to it.
rm "$folder"
mkdir "$folder"
ln "$victim" "$folder/$name"
activate
click_button 'Анализ динамики затрат'
wait_for Orvinta '#32770' || fail "the file is a hard link: no question"
grep -qF 'Новый бланк' <(failure_box) || fail "the file is a hard link: the box says: $(failure_box)"
sleep 0.3
xdotool key Tab Return  # «Новый бланк»
for ((i = 0; i < 50; i++)); do [[ $(failure_box) != *$'\tНовый бланк'* ]] && break; sleep 0.2; done
wait_for Orvinta '#32770' || fail "she was not told where her file is"
sleep 0.3
xdotool key Return
wait_for Orvinta '#32770' gone || fail "the box that told her stayed"
wine_wait_opened 1 || fail "the new blank was not opened"
[[ $(others) == "$before" ]] || fail "the hard link: the other account's files changed: $(others)"
kept=$(cd "$folder" && ls -A | grep -vxF "$name") || fail "the hard link was not kept"
[[ "$folder/$kept" -ef $victim ]] || fail "the kept file is not the other name of that file"
same_file "$path" "$documents/DOC1.xls"
ln -sf "$victim" "$folder/$name"
expect_refused "the file is a symbolic link"

# A plain file in the plain folder is replaced as usual: here what a failed write left, the
# beginning of the workbook (a copy the user changed would be asked about first).
rm "$folder/$name"
head -c 4096 "$documents/DOC1.xls" >"$folder/$name"
activate
click_button 'Анализ динамики затрат'
wine_wait_opened 2 || fail "the plain file was not opened"
[[ $(opened 2) == "$path" ]] || fail "opened '$(opened 2)'"
same_file "$path" "$documents/DOC1.xls"
[[ $(others) == "$before" ]] || fail "the other account's files changed: $(others)"
wine_stop
echo "1 passed, 0 failed"
