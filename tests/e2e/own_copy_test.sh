#!/usr/bin/env bash
# The built program on a real X server (Xvfb) with a window manager, as a user goes on with a
# workbook she filled in and saved (tests/support/own_copy_scenario.sh). Her home folder's name is
# not UTF-8, as on a machine set up in another encoding: every path still reaches the desktop
# exactly.
#
# The program runs under strace, which shows the order that makes «Новый бланк» safe against a
# power cut: her file renamed, then the blank created anew, written and flushed, the folder
# flushed, and only then the desktop asked to open it.
#
#   own_copy_test.sh PATH-TO-orvinta DOCUMENTS-FOLDER
set -euo pipefail
program=$1 documents=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/driver.sh"

start_session $'her files \xff'
copy="$folder/Анализ динамики затрат.xls"
program_wrapper=(strace -f -qq -o "$work/trace"
  -e trace=renameat2,linkat,unlinkat,openat,write,pwrite64,ftruncate,fsync,execve)
start_display
start_program

press() { click_button1; }
told_where() { answer Return; }
copy_file=$copy
. "$here/../support/own_copy_scenario.sh"
kill -0 "$app" 2>/dev/null || fail "the program ended"

# The order of «Новый бланк» in the system calls.
/usr/bin/python3 - "$work/trace" "$(stat -c %s "$documents/DOC1.xls")" <<'PY' || fail "the order"
import re, sys
# A call that another thread interrupts in the log is split in two: joined again here, in the
# place where it began.
lines, pending = [], {}
for line in open(sys.argv[1], encoding="latin-1").read().splitlines():
    pid, _, rest = line.partition(" ")
    if rest.endswith("<unfinished ...>"):
        pending[pid] = len(lines)
        lines.append(pid + " " + rest[:-len("<unfinished ...>")].rstrip())
    elif "resumed>" in rest and pid in pending:
        at = pending.pop(pid)
        lines[at] += rest.split("resumed>", 1)[1]
    else:
        lines.append(line)
size = sys.argv[2]
def first(pattern, after):
    for i in range(after + 1, len(lines)):
        m = re.search(pattern, lines[i])
        if m:
            return i, m
    sys.exit("nothing after line %d matches %s" % (after + 1, pattern))
renamed, _ = first(r"renameat2\(.*RENAME_NOREPLACE\)\s+= 0", -1)
created, m = first(r"openat\(\d+, \"[^\"]*\", O_WRONLY\|O_CREAT\|O_EXCL\|O_NOFOLLOW.*\)\s+= (\d+)",
                   renamed)
fd = m.group(1)
written, _ = first(r"write\(%s, .*\)\s+= %s$" % (fd, size), created)
flushed, _ = first(r"fsync\(%s\)\s+= 0" % fd, written)
folder_flushed, _ = first(r"fsync\((?!%s\))\d+\)\s+= 0" % fd, flushed)
asked, _ = first(r"execve\(\"[^\"]*xdg-open\"", folder_flushed)
# Nothing wrote into her file meanwhile: no truncation, no open for writing of anything but the
# new blank between the rename and the request.
for line in lines[renamed:asked]:
    if re.search(r"ftruncate|O_TRUNC", line):
        sys.exit("written over: " + line)
print("renamed, created, written, flushed, folder flushed, then opened: lines",
      renamed, created, written, flushed, folder_flushed, asked)
PY
echo "1 passed, 0 failed"
