#!/usr/bin/env bash
# Syntax colours reach the screen: in a Rust, a Markdown and a CMake file the captured tokens
# are drawn in a colour of their own, and different captures in different colours.
source "${NEMBRA_E2E_LIB:?}"
e2e_quiet_language_servers rust cmake

printf 'fn main() {\n    let s = "text";\n}\n' > "$E2E_WORK/main.rs"
printf '# Title\n\nSome *emph* text.\n' > "$E2E_WORK/notes.md"
printf 'project(demo LANGUAGES CXX)\nset(NAME "value") # note\n' > "$E2E_WORK/CMakeLists.txt"

# The foreground colour set right before TOKEN on the coloured screen, or nothing.
colour_before() {
  e2e_screen_colors | grep -aoE $'\e\\[38;5;[0-9]+m'"$1" | head -1 | grep -oE '38;5;[0-9]+'
}

expect_coloured() {  # token, what it is; the colours arrive a moment after the text
  local c i
  for i in $(seq 50); do
    c=$(colour_before "$1")
    [ -n "$c" ] && break
    sleep 0.1
  done
  if [ -z "$c" ]; then
    echo "FAIL: $2 [$1] has no colour of its own:"; e2e_screen_colors | cat -v | head -5; E2E_FAILED=1
  fi
  printf '%s' "$c"
}

expect_different() {  # colour a, colour b, what
  if [ -n "$1" ] && [ "$1" = "$2" ]; then echo "FAIL: $3 share the colour $1"; E2E_FAILED=1; fi
}

check_file() {  # file, then pairs of token and description
  local file=$1; shift
  e2e_start "$file"
  local first second
  if ! e2e_wait_for "NORMAL"; then e2e_end_session; return; fi
  first=$(expect_coloured "$1" "$2")
  second=$(expect_coloured "$3" "$4")
  expect_different "$first" "$second" "$2 and $4"
  e2e_keys ':q!' Enter
  e2e_wait_for "[exit 0]"
  e2e_end_session
}

check_file main.rs fn "the keyword" '"text"' "the string"
check_file notes.md '#' "the heading marker" emph "the emphasis"
check_file CMakeLists.txt project "the command" '"value"' "the quoted argument"

e2e_stop
