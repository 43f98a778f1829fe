#!/usr/bin/env bash
# The explorer's commander on Windows paths: copying a selected file to the other pane, copying
# one within its folder under a new name, renaming, and deleting after the question (a "no"
# keeps the file, a "yes" removes it and nothing else); the files on disk are checked after each.
source "$(dirname "$0")/wine_lib.sh"

win_path() { printf 'Z:%s' "${1//\//\\}"; }
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.15; done; }
# Puts the focused pane's cursor on the first entry whose name holds TEXT.
go() { keys /; e2e_keys "$1"; keys Enter; }
listing() { (cd "$1" && ls -A | LC_ALL=C sort | tr '\n' ' '); }
expect_listing() {  # directory, its entries as "a b c "
  [ "$(listing "$1")" = "$2" ] || { echo "FAIL: $1 holds [$(listing "$1")], expected [$2]"; E2E_FAILED=1; }
}

dir="$E2E_WORK/proj"
wdir=$(win_path "$dir")
mkdir -p "$dir/other"
printf 'alpha\r\n' > "$dir/a.txt"
printf 'bravo\n' > "$dir/b.txt"
printf 'keep me\n' > "$dir/keep.txt"

start_under_wine proj
wait_started "keep.txt"
e2e_wait_for "$wdir"

# The right pane goes into other\; a.txt, selected on the left, is copied there.
keys C-l; go other; keys l
e2e_wait_for "$wdir\\other"
keys C-h; go a.txt; keys Space y y
e2e_wait_for "Copy 1 item(s) to $wdir\\other"
e2e_expect_file "$dir/other/a.txt" $'alpha\r\n'
expect_listing "$dir" "a.txt b.txt keep.txt other "
keys x

# Both panes on proj: a copy asks for the new name.
keys =
sleep 0.5
go keep; keys y y
e2e_wait_for "Copy item"
e2e_wait_for "Name: keep.txt"
keys BSpace BSpace BSpace; e2e_keys "copy"; keys Enter
e2e_wait_for "Copy $wdir\\keep.txt to $wdir\\keep.copy"
e2e_expect_file "$dir/keep.copy" $'keep me\n'
e2e_expect_file "$dir/keep.txt" $'keep me\n'
keys x

go b.txt; keys c c
e2e_wait_for "Rename item"
e2e_wait_for "Name: b.txt"
keys BSpace BSpace BSpace BSpace; e2e_keys "ee.txt"; keys Enter
e2e_wait_for "Rename $wdir\\b.txt -> $wdir\\bee.txt"
e2e_expect_file "$dir/bee.txt" $'bravo\n'
expect_listing "$dir" "a.txt bee.txt keep.copy keep.txt other "
keys x

# The delete question: n keeps the file, y removes it alone.
go keep.copy; keys d d
e2e_wait_for "Delete permanently"
keys n
e2e_wait_gone "Delete permanently"
expect_listing "$dir" "a.txt bee.txt keep.copy keep.txt other "
keys d d
e2e_wait_for "Delete permanently"
keys y
e2e_wait_for "Delete complete: 1 completed"
expect_listing "$dir" "a.txt bee.txt keep.txt other "
expect_listing "$dir/other" "a.txt "
keys x q
e2e_wait_for "NORMAL"
keys : q ! Enter
e2e_wait_for "[exit 0]"
e2e_stop
