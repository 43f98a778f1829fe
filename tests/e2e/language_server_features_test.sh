#!/usr/bin/env bash
# What a user opens a language server for, against real clangd on a small project with a
# compilation database: member completion with Ctrl-Space.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=120
clangd=$(command -v clangd-16 || true)
[ -n "$clangd" ] || { echo "clangd-16 is not installed: skipped"; exit 77; }
config="$XDG_CONFIG_HOME/nembra/config.toml"
log="$XDG_STATE_HOME/nembra/nembra.log"
mkdir -p "$(dirname "$config")"
printf '[lsp.cpp]\ncommand = "%s"\nargs = []\n' "$clangd" > "$config"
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

# Completion: the members of p, the second accepted.
e2e_keys 11G O
e2e_wait_for "INSERT"
e2e_keys "p."
e2e_wait_for "p."
e2e_keys C-Space
e2e_wait_for "y_coord"
e2e_keys Down Enter
e2e_wait_for "p.y_coord"
e2e_keys Escape
e2e_wait_for "NORMAL"
expect_line 12 "p.y_coord"

e2e_ex_command q!
e2e_wait_for "[exit 0]"
e2e_stop
