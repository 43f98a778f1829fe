#!/usr/bin/env bash
# The command palette: Space p lists the bindings and commands with their keys, typing narrows
# the list, Enter runs the highlighted command as if its keys were typed, and Esc closes it.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

printf 'first line\n' > "$E2E_WORK/notes.txt"
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }

e2e_start notes.txt
e2e_wait_for "NORMAL"
keys Space p
e2e_wait_for "PALETTE"
e2e_wait_for "Write buffer"
e2e_keys "Split vertical"
e2e_wait_for "Window      Normal   Split vertical"
e2e_wait_for ":vsp"
keys Enter
e2e_wait_for "NORMAL"
sleep 0.3
e2e_screen | grep -q 'first line.*│.*first line' || { echo "FAIL: the split did not happen"; e2e_screen; E2E_FAILED=1; }

# The query comes back with the next opening; Esc closes the palette.
keys Space p
e2e_wait_for "> Split vertical"
keys Escape
e2e_wait_for "NORMAL"
e2e_screen | grep -qF "Split vertical" && { echo "FAIL: Esc left the palette drawn"; E2E_FAILED=1; }

keys : q Enter
sleep 0.2
keys : q Enter
e2e_wait_for "[exit 0]"
e2e_stop
