#!/usr/bin/env bash
# Windows and the mouse: splits, focus moves, a click that focuses a pane and places the
# cursor, the wheel, and a divider dragged with the mouse; the screen is checked after each.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

for i in $(seq 1 100); do echo "line $i"; done > "$E2E_WORK/f.txt"

keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }
line() { e2e_screen | sed -n "${1}p"; }
expect_line() {  # row, text the row must show
  local i
  for i in $(seq 30); do line "$1" | grep -qF -- "$2" && return 0; sleep 0.1; done
  echo "FAIL: row $1 shows [$(line "$1")], expected [$2]"; E2E_FAILED=1
}
expect_status() { expect_line 30 "$1"; }
# Column (1-based) of the first vertical separator on a row.
separator_column() { local row; row=$(line "$1"); row=${row%%│*}; echo $(( ${#row} + 1 )); }
# An SGR mouse report: button code, 1-based column and row, M for a press or m for a release.
mouse() { e2e_hex $(printf '\033[<%d;%d;%d%s' "$1" "$2" "$3" "$4" | od -An -tx1); sleep 0.1; }

e2e_start f.txt
e2e_wait_for "NORMAL"

keys : v s p Enter
expect_line 1 "1 line 1"
[ "$(line 1 | grep -o 'line 1 ' | wc -l)" = 2 ] || { echo "FAIL: no side-by-side windows: $(line 1)"; E2E_FAILED=1; }
sep=$(separator_column 1)
keys : s p Enter
expect_line 15 "─"
# The new window below on the right is focused; Ctrl-h moves to the left one, where G goes to
# the end while the right windows stay at the top.
keys 3 j
expect_status " 4:1"
keys C-h G
expect_line 28 "100 line 100"
expect_line 1 "│      1 line 1"
expect_status " 101:1"
# Ctrl-l goes back right, to the upper window (nearest centre), still on its first line.
keys C-l
expect_status " 1:1"

# A click into the left pane focuses it and puts the cursor on the clicked line.
mouse 0 12 5 M; mouse 0 12 5 m
expect_status " 77:"
# A click on line 5 of the lower right pane, then three wheel notches down: nine lines.
mouse 0 $((sep + 12)) 20 M; mouse 0 $((sep + 12)) 20 m
expect_status " 5:"
for n in 1 2 3; do mouse 65 $((sep + 12)) 20 M; done
expect_status " 14:"
expect_line 16 "10 line 10"
# The wheel over another pane moves nothing.
mouse 65 5 5 M
expect_line 1 "73 line 73"
expect_status " 14:"

# A press at the bottom of the focused pane's scrollbar shows the end of the file while the
# cursor stays; the next key brings the view back to the cursor.
mouse 0 100 29 M; mouse 0 100 29 m
expect_line 16 "88 line 88"
expect_status " 14:"
keys j
expect_line 16 "15 line 15"
expect_status " 15:"

# Dragging the vertical divider ten columns to the left narrows the left windows.
mouse 0 "$sep" 5 M; mouse 32 $((sep - 10)) 5 M; mouse 0 $((sep - 10)) 5 m
for i in $(seq 30); do [ "$(separator_column 1)" = $((sep - 10)) ] && break; sleep 0.1; done
[ "$(separator_column 1)" = $((sep - 10)) ] || { echo "FAIL: divider at $(separator_column 1), expected $((sep - 10))"; e2e_screen; E2E_FAILED=1; }

# Each :q closes the focused window; the last one ends the editor.
keys : q Enter : q Enter : q Enter
e2e_wait_for "[exit 0]"

e2e_stop
