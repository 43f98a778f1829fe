#!/usr/bin/env bash
# nembra.exe under Wine, in Wine's console inside a terminal: the screen drawn where it belongs,
# typing accented and wide text in Insert mode, undo, the unsaved-changes question on Ctrl-C,
# saving a file with CRLF line ends (which stay CRLF), quitting, and the terminal given back.
# Run on the Linux host: it starts the program through cmake/wine-run itself.
source "$(dirname "$0")/wine_lib.sh"

printf 'first line\r\nsecond line\r\n' > "$E2E_WORK/notes.txt"

start_under_wine notes.txt
wait_started "second line"
e2e_wait_for "NORMAL"
expect_row 1 "*1 first line"
expect_row 2 "*2 second line"
expect_row 30 "*NORMAL*notes.txt*CRLF*"

e2e_keys j A
e2e_wait_for "INSERT"
e2e_keys " été 日本 x"
e2e_wait_for "second line été 日本 x"
e2e_keys Escape
e2e_wait_for "NORMAL"
expect_row 2 "*2 second line été 日本 x"
e2e_keys u
e2e_wait_gone "été"
e2e_keys A " été 日本" Escape
e2e_wait_for "second line été 日本"
e2e_wait_for "NORMAL"

# Ctrl-C with unsaved changes asks, as in a terminal; Escape (a key record without a character
# in Wine's console) cancels.
e2e_keys C-c
e2e_wait_for "Unsaved changes"
e2e_keys Escape
e2e_wait_gone "Unsaved changes"

e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file "$E2E_WORK/notes.txt" $'first line\r\nsecond line été 日本\r\n'

e2e_ex_command q
e2e_wait_for "[exit 0]"
# The window the editor drew over is given back.
e2e_screen | grep -q "second line" && { echo "FAIL: the editor's screen stayed after it ended:"; e2e_screen; E2E_FAILED=1; }

e2e_stop
