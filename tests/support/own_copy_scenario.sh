# The user goes on with a workbook she filled in and saved, on either program: each press on its
# button asks about her copy, and each answer does what it says. Enter opens her file as it is;
# Escape and closing the box do nothing; Tab to «Новый бланк» and Enter keep her file under a name
# of its own, tell her where, and open a new blank. Her bytes are in the folder after every
# answer. Sourced by both programs' end-to-end tests once the main window is up, with their
# driver's means:
#   press                 a click on Button1, «Анализ динамики затрат»
#   answer KEYS | close   answers the question about her copy
#   told_where            checks the box that tells her where her file is kept, and closes it
#   requests, wait_requests N, opened N    what reached the desktop, as the program named it
#   fail MESSAGE
# and copy (her file as the program names it), copy_file (the same file here), folder (the
# document folder here) and documents (the committed documents).

name=$(basename "$copy_file")
only_files() {  # the names the folder must hold, and nothing else
  local expected listed
  expected=$(printf '%s\n' "$@" | sort)
  listed=$(cd "$folder" && ls -A | sort)
  [[ $listed == "$expected" ]] || fail "the folder holds: $listed"
}

# The first press writes the workbook; she fills in the year and saves.
press
wait_requests 1 || fail "the first press opened nothing"
cmp -s "$copy_file" "$documents/DOC1.xls" || fail "the first press did not write the workbook"
printf 'the year 2026, filled in and saved' >"$copy_file"
mine=$(cat "$copy_file")

# Enter: «Открыть мой», the default. Her file is opened as it is.
press
answer Return
wait_requests 2 || fail "Enter opened nothing"
[[ $(opened 2) == "$copy" ]] || fail "Enter opened '$(opened 2)'"
[[ $(cat "$copy_file") == "$mine" ]] || fail "Enter changed her file"
only_files "$name"

# Escape, and closing the box: «Отмена». Nothing happens.
for how in Escape close; do
  press
  answer "$how"
  sleep 0.5
  (($(requests) == 2)) || fail "$how asked the desktop to open something"
  [[ $(cat "$copy_file") == "$mine" ]] || fail "$how changed her file"
  only_files "$name"
done

# Tab to «Новый бланк», Enter: her file is kept beside it, she is told where, and the new blank
# is written and opened.
press
answer Tab Return
told_where
kept=$(cd "$folder" && ls -A | grep -vxF "$name") || fail "her file was not kept"
wait_requests 3 || fail "the new blank was not opened"
[[ $(opened 3) == "$copy" ]] || fail "the blank opened is '$(opened 3)'"
cmp -s "$copy_file" "$documents/DOC1.xls" || fail "the new blank is not the workbook"
[[ $kept =~ ^'Анализ динамики затрат (мой, '[0-9]{2}\.[0-9]{2}\.[0-9]{4}' '[0-9]{2}-[0-9]{2}')'\.xls$ ]] ||
  fail "her file was kept as '$kept'"
[[ $(cat "$folder/$kept") == "$mine" ]] || fail "the kept file is not hers"
