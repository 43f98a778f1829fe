#!/usr/bin/env bash
# The run loop's own commands from the ':' line and the keys: a remembered syntax choice, a
# line-ending conversion written to disk, and undo seen in two windows.
source "${NEMBRA_E2E_LIB:?}"

cd "$E2E_WORK"
printf 'alpha\nbeta\n' > notes.txt
e2e_start notes.txt
e2e_wait_for "alpha"

e2e_ex_command "syntax rust"
e2e_wait_for "Syntax set to Rust for notes.txt"
e2e_ex_command "syntax"
e2e_wait_for "Syntax: Rust (remembered for notes.txt)"
e2e_ex_command "syntax auto"
e2e_wait_for "Syntax detection restored for notes.txt"

e2e_ex_command "eol crlf"
e2e_wait_for "Converted line endings to CRLF"
e2e_ex_command w
e2e_wait_for "Buffer written"
e2e_expect_file notes.txt $'alpha\r\nbeta\r\n'

# Two windows on the buffer: a joined line and its undo show in both.
e2e_ex_command vsp
e2e_keys J
e2e_wait_for "alpha beta"
[ "$(e2e_screen | grep -o 'alpha beta' | wc -l)" -ge 2 ] || { echo "FAIL: the join is not in both windows"; e2e_screen; E2E_FAILED=1; }
e2e_keys u
e2e_wait_for "2 beta"
[ "$(e2e_screen | grep -o 'alpha beta' | wc -l)" -eq 0 ] || { echo "FAIL: undo left a window joined"; e2e_screen; E2E_FAILED=1; }

e2e_stop
