#!/usr/bin/env bash
# A real README read through the Markdown renderer: Space t m renders it, moves land on the
# source bytes, an edit in a table cell changes the source and undo restores it, and Space t m
# shows the source again.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

readme=/usr/share/doc/nodejs/api/documentation.md
if [ ! -r "$readme" ] || [ "$(sed -n 77p "$readme")" != "| [Assert](assert.html) | (2) Stable |" ]; then
  echo "the Node.js documentation README is not installed: skipped"; exit 77
fi

cd "$E2E_WORK"
cp "$readme" README.md
row() { e2e_screen | sed -n "${1}p"; }
expect_row() {  # row, text the row must show
  local i
  for i in $(seq 30); do row "$1" | grep -qF -- "$2" && return 0; sleep 0.1; done
  echo "FAIL: row $1 shows [$(row "$1")], expected [$2]"; e2e_screen; E2E_FAILED=1
}
expect_status() { expect_row 30 "$1"; }

e2e_start README.md
e2e_wait_for "NORMAL"
# The first row holds the breadcrumbs of the headings.
expect_row 1 "README.md"
expect_row 10 "on the [V8 JavaScript engine][]."
e2e_keys Space t m
e2e_wait_for "Markdown renderer: Enabled"
# Reference links show their text; the heading under the cursor keeps its marks, the others not.
expect_row 10 "runtime built on the V8 JavaScript engine."
expect_row 2 "# About this documentation"
expect_row 12 " Contributing"
e2e_keys j
expect_status " 2:1 "
expect_row 2 "  1 About this documentation"

# Into the table: the cursor's row is raw, the rows around it are drawn as a grid.
e2e_keys 7 7 G
expect_status " 77:1 "
expect_row 29 "| [Assert](assert.html) | (2) Stable |"
expect_row 28 "├"
expect_row 27 "│API"
e2e_keys w
expect_status " 77:3 "
e2e_keys w
expect_status " 77:4 "
e2e_keys '$'
expect_status " 77:38 "
e2e_keys k
expect_status " 76:"
expect_row 29 "│Assert"
e2e_keys j 0 w w x
expect_row 29 "| [ssert](assert.html) | (2) Stable |"
e2e_keys k
expect_row 29 "│ssert"
# Undo puts the cursor back on the restored cell.
e2e_keys u
expect_row 29 "| [Assert](assert.html) | (2) Stable |"
expect_status " 77:4 "
e2e_keys k
expect_row 29 "│Assert"
e2e_ex_command w
e2e_wait_for "written"
cmp -s README.md "$readme" || { echo "FAIL: the saved README differs from the original"; E2E_FAILED=1; }

e2e_keys Space t m
e2e_wait_for "Markdown renderer: Disabled"
expect_row 29 "| [Assert](assert.html) | (2) Stable |"
expect_row 27 "| API | Stability |"
e2e_end_session

e2e_stop
