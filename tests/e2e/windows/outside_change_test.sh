#!/usr/bin/env bash
# A file changed by another program while nembra.exe has it open: a clean buffer reloads; a
# modified one asks, and "load disk" takes the other program's text while "overwrite" writes
# the editor's (with the file's CR LF line ends) over it.
source "$(dirname "$0")/wine_lib.sh"

cd "$E2E_WORK"
# Replaces FILE with new contents in one step, so the editor never sees it half written.
replace() { printf '%s' "$2" > "$1.tmp" && mv "$1.tmp" "$1"; }

printf 'first version\r\n' > notes.txt
start_under_wine notes.txt
wait_started "1 first version"
replace notes.txt $'second version\r\n'
e2e_wait_for "1 second version"
e2e_wait_for "Reloaded file changed outside nembra"

# Modified, then changed on disk: l loads the disk's text and drops the edit.
e2e_keys 0 i
e2e_wait_for "INSERT"
e2e_keys "mine " Escape
e2e_wait_for "1 mine second version"
replace notes.txt $'theirs\r\n'
e2e_wait_for "File changed on disk"
e2e_wait_for "Load disk / discard edits"
e2e_answer l
e2e_wait_for "Loaded disk contents; discarded editor changes"
e2e_wait_for "1 theirs"
e2e_expect_file notes.txt $'theirs\r\n'

# Again, and o writes the editor's text over the other program's.
e2e_keys 0 i
e2e_wait_for "INSERT"
e2e_keys "mine " Escape
e2e_wait_for "1 mine theirs"
replace notes.txt $'theirs again\r\n'
e2e_wait_for "File changed on disk"
e2e_answer o
e2e_wait_for "Buffer written"
e2e_expect_file notes.txt $'mine theirs\r\n'

e2e_ex_command q
e2e_wait_for "[exit 0]"
e2e_stop
