#!/usr/bin/env bash
# The file picker and live grep over a small tree under Wine: typing filters, Enter opens the
# chosen file (live grep at the matching line), and the file opened is named by its Windows path.
# Live grep starts with the pattern last searched for, so the state is cleared first.
source "$(dirname "$0")/wine_lib.sh"
clear_known_folders

win_path() { printf 'Z:%s' "${1//\//\\}"; }
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }
status() { e2e_screen | tail -1; }
expect_status() {  # texts the status line shows
  local i t all
  for i in $(seq 50); do
    all=1
    for t in "$@"; do [[ $(status) == *"$t"* ]] || all=0; done
    [ $all = 1 ] && return 0
    sleep 0.1
  done
  echo "FAIL: the status line is [$(status)], expected [$*]"; E2E_FAILED=1
}

tree="$E2E_WORK/tree"
wtree=$(win_path "$tree")
mkdir -p "$tree/src" "$tree/docs"
printf 'start here\r\n' > "$tree/start.txt"
printf 'util file\r\nnothing\r\n' > "$tree/src/util.txt"
printf 'line one\r\nline two\r\nthe needle is here\r\n' > "$tree/docs/guide.txt"
printf 'no match\r\n' > "$tree/docs/other.txt"

E2E_WORK="$tree" start_under_wine start.txt
wait_started "start here"

# Live grep from the tree's root: the one match, opened at its line.
keys Space g
e2e_wait_for "Search root: $wtree"
e2e_keys needle
e2e_wait_for "✓ done"
e2e_wait_for "docs/guide.txt:3"
e2e_wait_for "the needle is here"
keys Enter
e2e_wait_for "NORMAL"
expect_status "$wtree\\docs\\guide.txt " " 3:1 "
e2e_wait_for "3 the needle is here"

# The file picker over the workspace: the query leaves one file, Enter opens it.
keys Space s f
e2e_wait_for "✓ done"
e2e_wait_for "src/util.txt"
e2e_wait_for "docs/other.txt"
e2e_keys util
e2e_wait_gone "docs/other.txt"
e2e_wait_for "src/util.txt"
keys Enter
e2e_wait_for "NORMAL"
expect_status "$wtree\\src\\util.txt "
e2e_wait_for "1 util file"

keys : q ! Enter
e2e_wait_for "[exit 0]"
e2e_close_terminal
clear_known_folders
e2e_stop
