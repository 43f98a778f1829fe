#!/usr/bin/env bash
# What a user opens a language server for, against real clangd on a small project with a
# compilation database: member completion with Ctrl-Space, an error's diagnostic in the gutter,
# on the status line and in the diagnostics picker, go to definition with the return, the hover
# float with K, inlay hints inside the lines, the outline from the server's symbols, and a
# restart after which the diagnostics return.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=120
clangd=$(command -v clangd-16 || true)
[ -n "$clangd" ] || { echo "clangd-16 is not installed: skipped"; exit 77; }
config="$XDG_CONFIG_HOME/nembra/config.toml"
log="$XDG_STATE_HOME/nembra/nembra.log"
mkdir -p "$(dirname "$config")"
# Automatic tooltips off: the float comes only when asked for, so nothing covers the lines read.
printf '[editor]\ndiagnostic_tooltips = false\n\n[lsp.cpp]\ncommand = "%s"\nargs = []\n' "$clangd" > "$config"
cd "$E2E_WORK"

wait_for_log() {
  local i
  for i in $(seq 150); do grep -qF -- "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  echo "FAIL: the log never showed [$1]:"; tail -5 "$log" 2>/dev/null; E2E_FAILED=1; return 1
}
line_of() { e2e_screen | grep -F -- "$1" | head -1; }
expect_line() {  # screen line number (buffer line), expected text after the gutter
  local got
  got=$(e2e_screen | sed -n "$1p")
  [[ "$got" == *"$2"* ]] || { echo "FAIL: line $1 is [$got], expected [$2]"; e2e_screen; E2E_FAILED=1; }
}

cat > main.cpp <<'CPP'
struct Point {
  int x_coord;
  int y_coord;
};

int twice(int value) { return value * 2; }

int main() {
  Point p{1, 2};
  auto r = twice(p.x_coord);
  return r;
}
CPP
printf '[{"directory": "%s", "command": "clang++ -std=c++17 -c main.cpp", "file": "main.cpp"}]\n' "$E2E_WORK" \
  > compile_commands.json

e2e_start main.cpp
e2e_wait_for "NORMAL"
wait_for_log "[lsp] cpp ready"

# The outline comes from clangd's document symbols: asked for once the text settles, it names
# the function around the cursor in the header row.
wait_for_log "reply:textDocument/documentSymbol"
e2e_keys 10G
crumbs() { e2e_screen | head -1 | grep -F "main.cpp ›" | grep -qE " main *$"; }
for i in $(seq 50); do crumbs && break; sleep 0.1; done
crumbs || { echo "FAIL: no crumb: $(e2e_screen | head -1)"; E2E_FAILED=1; }

# Completion: the members of p, the second accepted.
e2e_keys 11G O
e2e_wait_for "INSERT"
e2e_keys "p."
e2e_wait_for "p."
e2e_keys C-Space
wait_for_menu_row() {
  local i
  for i in $(seq 100); do e2e_screen | grep -qE "│.*$1.*│" && return 0; sleep 0.1; done
  echo "FAIL: the menu never offered [$1]:"; e2e_screen; E2E_FAILED=1; return 1
}
wait_for_menu_row y_coord
e2e_keys Down Enter
e2e_wait_for "p.y_coord"
e2e_keys Escape
e2e_wait_for "NORMAL"
expect_line 12 "p.y_coord"

# The line lacks its semicolon: clangd's error is counted on the status line and its sign is
# in the gutter.
error_sign=$(printf '\xee\xaa\x87')
for i in $(seq 100); do e2e_screen | tail -1 | grep -qF "$error_sign 1 " && break; sleep 0.1; done
e2e_screen | tail -1 | grep -qF "$error_sign 1 " || { echo "FAIL: no error counted: $(e2e_screen | tail -1)"; E2E_FAILED=1; }
[ "$(e2e_screen | head -n -1 | grep -cF "$error_sign")" -ge 1 ] || { echo "FAIL: no error sign:"; e2e_screen; E2E_FAILED=1; }

# Go to the definition of twice and back.
e2e_keys 10G 0 /twice Enter
e2e_wait_for " 10:12 "
e2e_keys g d
e2e_wait_for " 6:5 "
e2e_keys g b
e2e_wait_for " 10:12 "

# Hover on the call shows the function's signature; a key closes the float.
e2e_keys K
e2e_wait_for "Documentation"
e2e_wait_for "int twice(int value)"
e2e_keys l
for i in $(seq 50); do e2e_screen | grep -qF "Documentation" || break; sleep 0.1; done
e2e_screen | grep -qF "Documentation" && { echo "FAIL: the float stayed:"; e2e_screen; E2E_FAILED=1; }

# Hover over a variable shows its type.
e2e_keys 10G 0 "/r = " Enter
e2e_wait_for " 10:8 "
e2e_keys K
e2e_wait_for "Type: int"
e2e_keys Escape

# The server's hints: the parameter's name before the argument.
for i in $(seq 100); do line_of "p.x_coord" | grep -qF "value: p.x_coord" && break; sleep 0.1; done
line_of "p.x_coord" | grep -qF "value: p.x_coord" || { echo "FAIL: no inlay hint:"; e2e_screen; E2E_FAILED=1; }

# The diagnostics picker lists the error (clangd places it where the semicolon is missing, at
# the next line's start); Enter goes to it.
e2e_keys Space d
e2e_wait_for "main.cpp:12:3"
e2e_keys Enter
e2e_wait_for " 12:3 "

# A restart: clangd starts again and its diagnostics come back.
e2e_ex_command "lsp restart"
e2e_wait_for "Restarting 1 language server"
e2e_keys Escape  # the message gives way to the counts
for i in $(seq 150); do [ "$(grep -cF "[lsp] cpp ready" "$log")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -cF "[lsp] cpp ready" "$log")" -ge 2 ] || { echo "FAIL: clangd was not started again"; E2E_FAILED=1; }
for i in $(seq 150); do e2e_screen | tail -1 | grep -qF "$error_sign 1 " && break; sleep 0.1; done
e2e_screen | tail -1 | grep -qF "$error_sign 1 " || { echo "FAIL: no error after the restart: $(e2e_screen | tail -1)"; E2E_FAILED=1; }

e2e_ex_command q!
e2e_wait_for "[exit 0]"
e2e_stop
