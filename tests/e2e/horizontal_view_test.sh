#!/usr/bin/env bash
# With soft wrap off the view follows the cursor sideways: a short line reached from the end of
# a long one is shown whole, and the horizontal wheel never scrolls the cursor out of view.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

cd "$E2E_WORK"
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }
line() { e2e_screen | sed -n "${1}p"; }
expect_line() {  # row, text the row must show
  local i
  for i in $(seq 30); do line "$1" | grep -qF -- "$2" && return 0; sleep 0.1; done
  echo "FAIL: row $1 shows [$(line "$1")], expected [$2]"; E2E_FAILED=1
}
# COUNT SGR mouse reports of one button at a 1-based column and row, sent at once.
wheel() {  # button, column, row, count
  local n
  e2e_hex $(for n in $(seq "$4"); do printf '\033[<%d;%d;%dM' "$1" "$2" "$3"; done | od -An -tx1)
}

# A line a few columns wider than the 92-column text area of a 100-column pane, and a short one.
{ printf 'a%.0s' $(seq 50); printf 'CURSOR'; printf 'b%.0s' $(seq 40); printf 'END\n'; printf 'short\n'; } > wide.txt
e2e_start wide.txt
e2e_wait_for "NORMAL"
keys Space t w '$'
expect_line 1 "bbbEND"
keys j
expect_line 2 "2 short"
expect_line 1 "1 aaaaaaaa"

# On the long line at the C of CURSOR: the wheel to the right stops with the cursor at the left
# edge, however far it is turned, and back to the left it stops with the cursor at the right.
keys k 0 5 0 l
e2e_wait_for " 1:51 "
wheel 67 20 1 20
expect_line 1 "1 CURSORbbb"
wheel 66 20 1 20
expect_line 1 "1 aaaaaaaa"
e2e_screen | sed -n 1p | grep -q "CURSOR" || { echo "FAIL: the cursor left the view: $(line 1)"; E2E_FAILED=1; }

e2e_stop
