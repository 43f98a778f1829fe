#!/usr/bin/env bash
# What a pane shows of real text: control characters as pictures that hide nothing next to
# them, with the cursor on the character it stands on.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

cd "$E2E_WORK"
line() { e2e_screen | sed -n "${1}p"; }
expect_line() {  # row, text the row must show
  local i
  for i in $(seq 30); do line "$1" | grep -qF -- "$2" && return 0; sleep 0.1; done
  echo "FAIL: row $1 shows [$(line "$1")], expected [$2]"; E2E_FAILED=1
}
expect_status() { expect_line 30 "$1"; }

printf '\001start\n\033[31mred\033[0m log\nx\177y\n' > controls.txt
e2e_start controls.txt
expect_line 1 $'1 \u2401start'
expect_line 2 $'2 \u241b[31mred\u241b[0m log'
expect_line 3 $'3 x\u2421y'
# The cursor steps over the control as over any character: x deletes the 's' after it.
e2e_keys l x
expect_line 1 $'1 \u2401tart'
expect_status " 1:2 "
e2e_end_session

e2e_stop
