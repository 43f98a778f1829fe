#!/usr/bin/env bash
# nembra.exe started on a folder (the commander shows it, by its Windows path) and on files: an
# existing file keeps the LF line ends it has, while a new file, with no line end of its own yet,
# is written with CR LF, the Windows default.
source "$(dirname "$0")/wine_lib.sh"

# The Windows path of a Linux path: Wine's Z: drive is the Linux root.
win_path() { printf 'Z:%s' "${1//\//\\}"; }
quit() {
  e2e_ex_command "q!"
  e2e_wait_for "[exit 0]"
  e2e_end_session
}

mkdir -p "$E2E_WORK/proj/sub"
printf 'alpha\n' > "$E2E_WORK/proj/a.txt"
start_under_wine proj
wait_started "Commander"
e2e_wait_for "$(win_path "$E2E_WORK/proj")"
e2e_wait_for "a.txt"
e2e_wait_for "sub"
# Enter on the file opens it in the editor.
e2e_keys / a . t x t Enter Enter
e2e_wait_for "1 alpha"
e2e_wait_for "NORMAL"
quit

printf 'one\ntwo\n' > "$E2E_WORK/unix.txt"
start_under_wine unix.txt
wait_started "2 two"
expect_row 30 "*NORMAL*unix.txt*LF*"
e2e_keys o
e2e_wait_for "INSERT"
e2e_keys three Escape
e2e_wait_for "2 three"
e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file "$E2E_WORK/unix.txt" $'one\nthree\ntwo\n'
quit

start_under_wine new.txt
wait_started "NORMAL"
expect_row 30 "*NORMAL*new.txt*CRLF*"
e2e_keys i
e2e_wait_for "INSERT"
e2e_keys first Enter second Enter Escape
e2e_wait_for "2 second"
e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file "$E2E_WORK/new.txt" $'first\r\nsecond\r\n'
quit

e2e_stop
