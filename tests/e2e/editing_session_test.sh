#!/usr/bin/env bash
# A realistic editing session: counted moves, operators over motions and text objects, yank and
# put, a Visual block insert, undo and redo, then a save; the file holds exactly the result.
source "${NEMBRA_E2E_LIB:?}"
e2e_quiet_language_servers rust

printf 'fn main() {\n    let x = foo(1, 2);\n    let y = bar(x);\n    println!("{}", y);\n}\n' \
  > "$E2E_WORK/main.rs"

# One key per call, with a pause, so Esc and the key after it never arrive as one Alt chord.
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }
type_text() { e2e_keys -l "$1"; sleep 0.1; }
# The screen row of a buffer line, found by its line number: a header row of breadcrumbs comes
# and goes with the file's symbols.
line() { e2e_screen | grep -E "^ *$1 " | head -1; }
expect_line() {  # buffer line, text it must show
  local i
  for i in $(seq 30); do line "$1" | grep -qF -- "$2" && return 0; sleep 0.1; done
  echo "FAIL: line $1 shows [$(line "$1")], expected [$2]"; E2E_FAILED=1
}

e2e_start main.rs
e2e_wait_for "NORMAL"

# 2j lands on the third line; dw deletes "let ".
keys 2 j w d w
expect_line 3 "    y = bar(x);"
# ci( on the second line replaces the arguments.
keys k f 1 c i '('
e2e_wait_for "INSERT"
type_text "a, b"
keys Escape
expect_line 2 "    let x = foo(a, b);"
# yyp duplicates the line below it.
keys y y p
expect_line 3 "    let x = foo(a, b);"
expect_line 4 "    y = bar(x);"
# A Visual block over three lines takes "// " at its left edge.
keys g g Escape C-v j j I
type_text "// "
keys Escape
expect_line 1 "// fn main() {"
expect_line 3 "//     let x = foo(a, b);"
expect_line 4 "    y = bar(x);"
# Undo takes the block insert back as one step; redo brings it again.
keys u
expect_line 1 "fn main() {"
expect_line 3 "    let x = foo(a, b);"
keys C-r
expect_line 1 "// fn main() {"
keys : w Enter
e2e_wait_for "written"
e2e_expect_file "$E2E_WORK/main.rs" \
  $'// fn main() {\n//     let x = foo(a, b);\n//     let x = foo(a, b);\n    y = bar(x);\n    println!("{}", y);\n}\n'
keys : q Enter
e2e_wait_for "[exit 0]"

e2e_stop
