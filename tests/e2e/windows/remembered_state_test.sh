#!/usr/bin/env bash
# What nembra.exe remembers across two starts, in the local application data folder of Wine's
# prefix: the cursor line of a file, the file among the recent ones, and live grep's last
# pattern.
source "$(dirname "$0")/wine_lib.sh"
clear_known_folders

cd "$E2E_WORK"
state="${known_folders[1]}/data"
win_path() { printf 'Z:%s' "${1//\//\\}"; }
seq 1 400 | sed 's/^/entry /; s/$/\r/' > big.txt

start_under_wine big.txt
wait_started "1 entry 1"
e2e_keys 300G
e2e_wait_for "300:1"
e2e_keys Space g
e2e_wait_for "Search root:"
e2e_keys "entry 12"
e2e_wait_for "✓ done"
e2e_keys Escape
e2e_wait_for "NORMAL"
e2e_ex_command q
e2e_wait_for "[exit 0]"
e2e_end_session

grep -qF "$(win_path "$E2E_WORK/big.txt")" "$state/ui_state.toml" ||
  { echo "FAIL: big.txt is not among the recent files:"; cat "$state/ui_state.toml"; E2E_FAILED=1; }

start_under_wine big.txt
wait_started "300:1"
e2e_wait_for "300 entry 300"
e2e_keys Space g
e2e_wait_for "> entry 12"
e2e_keys Escape
e2e_wait_for "NORMAL"
e2e_ex_command q
e2e_wait_for "[exit 0]"
e2e_close_terminal
clear_known_folders
e2e_stop
