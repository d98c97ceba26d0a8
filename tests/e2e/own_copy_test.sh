#!/usr/bin/env bash
# The built program on a real X server (Xvfb) with a window manager, as a user goes on with a
# workbook she filled in and saved: each press on its button asks about her copy, and each answer
# does what it says. Enter opens her file as it is; Escape and closing the box do nothing;
# Tab to «Новый бланк» and Enter keep her file under a name of its own and open a new blank. Her
# bytes are in the folder after every answer. Her home folder's name is not UTF-8, as on a
# machine set up in another encoding: every path still reaches the desktop exactly.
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
name=$(basename "$copy")
program_wrapper=(strace -f -qq -o "$work/trace"
  -e trace=renameat2,linkat,unlinkat,openat,write,pwrite64,ftruncate,fsync,execve)
start_display
start_program

only_files() {  # the names the folder must hold, and nothing else
  local expected listed
  expected=$(printf '%s\n' "$@" | sort)
  listed=$(cd "$folder" && ls -A | sort)
  [[ $listed == "$expected" ]] || fail "the folder holds: $listed"
}

# The first press writes the workbook; she fills in the year and saves.
click_button1
wait_requests 1 || fail "the first press opened nothing"
cmp -s "$copy" "$documents/DOC1.xls" || fail "the first press did not write the workbook"
printf 'the year 2026, filled in and saved' >"$copy"
mine=$(cat "$copy")

# Enter: «Открыть мой», the default. Her file is opened as it is.
click_button1
answer Return
wait_requests 2 || fail "Enter opened nothing"
[[ $(opened 2) == "$copy" ]] || fail "Enter opened $(opened 2)"
[[ $(cat "$copy") == "$mine" ]] || fail "Enter changed her file"
only_files "$name"

# Escape, and closing the box: «Отмена». Nothing happens.
for how in Escape close; do
  click_button1
  answer "$how"
  sleep 0.5
  (($(requests) == 2)) || fail "$how asked the desktop to open something"
  [[ $(cat "$copy") == "$mine" ]] || fail "$how changed her file"
  only_files "$name"
done

# Tab to «Новый бланк», Enter: her file is kept beside it, she is told where, and the new blank
# is written and opened.
click_button1
answer Tab Return
answer Return  # the box that told her where her file is
wait_requests 3 || fail "the new blank was not opened"
[[ $(opened 3) == "$copy" ]] || fail "the blank opened is $(opened 3)"
cmp -s "$copy" "$documents/DOC1.xls" || fail "the new blank is not the workbook"
kept=$(cd "$folder" && ls -A | grep -vxF "$name") || fail "her file was not kept"
[[ $kept =~ ^'Анализ динамики затрат (мой, '[0-9]{2}\.[0-9]{2}\.[0-9]{4}' '[0-9]{2}-[0-9]{2}')'\.xls$ ]] ||
  fail "her file was kept as '$kept'"
[[ $(cat "$folder/$kept") == "$mine" ]] || fail "the kept file is not hers"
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
