#!/usr/bin/env bash
# Two windows on one buffer under Wine's console: after :vsp an edit in one shows in both, its
# undo leaves both, and the buffer is written once with the file's CR LF line ends.
source "$(dirname "$0")/wine_lib.sh"

# How many times TEXT shows on the screen.
count() { e2e_screen | grep -oF -- "$1" | wc -l; }

printf 'alpha\r\nbeta\r\n' > "$E2E_WORK/notes.txt"
start_under_wine notes.txt
wait_started "2 beta"
e2e_ex_command vsp
for i in $(seq 50); do [ "$(count "2 beta")" -ge 2 ] && break; sleep 0.1; done
[ "$(count "2 beta")" -ge 2 ] || { echo "FAIL: :vsp shows no second window:"; e2e_screen; E2E_FAILED=1; }

e2e_keys A
e2e_wait_for "INSERT"
e2e_keys " gamma" Escape
e2e_wait_for "NORMAL"
for i in $(seq 50); do [ "$(count "alpha gamma")" -ge 2 ] && break; sleep 0.1; done
[ "$(count "alpha gamma")" -ge 2 ] || { echo "FAIL: the edit is not in both windows:"; e2e_screen; E2E_FAILED=1; }
e2e_keys u
e2e_wait_gone "gamma"
e2e_keys C-r
e2e_wait_for "alpha gamma"

e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file "$E2E_WORK/notes.txt" $'alpha gamma\r\nbeta\r\n'
# Closing the one window leaves the other, still on the buffer.
e2e_ex_command q
for i in $(seq 50); do [ "$(count "alpha gamma")" -eq 1 ] && break; sleep 0.1; done
[ "$(count "alpha gamma")" -eq 1 ] || { echo "FAIL: :q did not close one window:"; e2e_screen; E2E_FAILED=1; }
e2e_ex_command q
e2e_wait_for "[exit 0]"
e2e_stop
