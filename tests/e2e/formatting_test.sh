#!/usr/bin/env bash
# External formatters run from the editor: Space f f and format-on-save with real formatters,
# one undo step back, a missing formatter passed over, one line formatted alone, and formatters
# that fail, print nothing, hang, flood their output, leave children behind or answer a buffer
# that changed meanwhile. A save with format-on-save always writes.
source "${NEMBRA_E2E_LIB:?}"
# Wide enough for a formatter message with its temporary path.
export E2E_COLS=220

formatters_bin=$(cd "$(dirname "$NEMBRA_E2E_LIB")/../formatters" && pwd)/node_modules/.bin
config="$XDG_CONFIG_HOME/nembra/config.toml"
mkdir -p "$(dirname "$config")"
cd "$E2E_WORK"

# Prints the processes still alive in process group $1 (zombies aside).
group_alive() { ps -eo pgid=,pid=,stat= | awk -v g="$1" '$1 == g && $3 !~ /^Z/ { print $2 }'; }
expect_group_gone() {  # pid file, what
  local group i
  group=$(cat "$1" 2>/dev/null)
  [ -n "$group" ] || { echo "FAIL: $2 never wrote its pid"; E2E_FAILED=1; return; }
  for i in $(seq 50); do [ -z "$(group_alive "$group")" ] && return; sleep 0.1; done
  echo "FAIL: $2 left processes behind: $(group_alive "$group")"; E2E_FAILED=1
}
# A formatter script run by the editor for shell files, with a time limit.
fake_formatter() {  # name, timeout_ms, body
  printf '#!/bin/sh\n%s\n' "$3" > "$E2E_WORK/$1"
  chmod +x "$E2E_WORK/$1"
  printf '[formatters.%s]\ncommand = "%s"\ntimeout_ms = %s\n\n[format.bash]\nformatters = ["%s"]\n' \
    "$1" "$E2E_WORK/$1" "$2" "$1" > "$config"
  e2e_quiet_language_servers python cpp bash javascript
}
# Opens FILE, waits for TEXT and presses Space f f.
format_file() {
  e2e_start "$1"
  e2e_wait_for "$2" || return
  e2e_keys Space f f
}

# --- Real formatters -------------------------------------------------------------------------

# Python: the built-in list is ruff then black; without ruff, black formats.
if command -v black >/dev/null; then
  printf 'x = [1,2 ,3]\n' > a.py
  : > "$config"
  e2e_quiet_language_servers python cpp bash javascript
  format_file a.py "x = [1,2 ,3]"
  if ! command -v ruff >/dev/null; then
    e2e_wait_for "Formatted with black"
  fi
  e2e_wait_for "x = [1, 2, 3]"
  # One undo step gives the old text back.
  e2e_keys u
  e2e_wait_for "x = [1,2 ,3]"
  e2e_end_session

  # Format-on-save with a syntax error: the save writes the text as it is and says why it was
  # not formatted; ":wq" writes and quits.
  printf 'def f(:\n    pass\n' > bad.py
  printf '[editor]\nformat_on_save = true\n' > "$config"
  e2e_quiet_language_servers python cpp bash javascript
  e2e_start bad.py
  e2e_wait_for "def f(:"
  e2e_insert_text "x"
  e2e_ex_command w
  e2e_wait_for "Buffer written; Formatting failed: formatter " 15
  e2e_screen | grep -q "Cannot parse" || { echo "FAIL: the formatter's error is not shown"; E2E_FAILED=1; }
  e2e_expect_file bad.py $'xdef f(:\n    pass\n'
  e2e_insert_text "y"
  e2e_ex_command wq
  e2e_wait_for "[exit 0]" 15
  e2e_expect_file bad.py $'yxdef f(:\n    pass\n'
  e2e_end_session
else
  echo "skipping black: not installed"
fi

# A file type without a formatter is saved as it is with format-on-save on.
printf 'plain\n' > notes.txt
printf '[editor]\nformat_on_save = true\n' > "$config"
e2e_quiet_language_servers python cpp bash javascript
e2e_start notes.txt
e2e_wait_for "plain"
e2e_insert_text "more "
e2e_ex_command w
e2e_wait_for "Buffer written"
e2e_expect_file notes.txt $'more plain\n'
e2e_end_session

# C++ with format-on-save: ":w" writes the formatted text.
clang_format=$(command -v clang-format-16 || command -v clang-format)
if [ -n "$clang_format" ]; then
  printf 'int  main( ){return 0;}\n' > main.cpp
  printf '[editor]\nformat_on_save = true\n\n[formatters.clang-format]\ncommand = "%s"\nargs = ["--assume-filename", "{path}"]\n' \
    "$clang_format" > "$config"
  e2e_quiet_language_servers python cpp bash javascript
  e2e_start main.cpp
  e2e_wait_for "int  main( ){return 0;}"
  e2e_ex_command w
  e2e_wait_for "Buffer written"
  e2e_expect_file main.cpp $'int main() { return 0; }\n'
  e2e_keys u
  e2e_wait_for "int  main( ){return 0;}"
  e2e_end_session
  # ":wq" waits for the formatter, writes, then closes the last window.
  printf 'int  x;\n' > quit.cpp
  e2e_start quit.cpp
  e2e_wait_for "int  x;"
  e2e_ex_command wq
  e2e_wait_for "[exit 0]"
  e2e_expect_file quit.cpp $'int x;\n'
  e2e_end_session

  # Space f l formats the cursor's line and no other; so does Space f f on a Visual Line
  # selection with its lines.
  printf 'int  a=1;\nint  b=2;\nint  c=3;\nint  d=4;\n' > lines.cpp
  printf '[formatters.clang-format]\ncommand = "%s"\nargs = ["--assume-filename", "{path}"]\nrange_args = ["--assume-filename", "{path}", "--offset={range_start_byte}", "--length={range_length_byte}"]\n' \
    "$clang_format" > "$config"
  e2e_quiet_language_servers python cpp bash javascript
  e2e_start lines.cpp
  e2e_wait_for "int  d=4;"
  e2e_keys g g j Space f l
  e2e_wait_for "Formatted with clang-format"
  e2e_wait_for "int b = 2;"
  e2e_keys j V j Space f f
  e2e_wait_for "int d = 4;"
  e2e_ex_command w
  e2e_wait_for "Buffer written"
  e2e_expect_file lines.cpp $'int  a=1;\nint b = 2;\nint c = 3;\nint d = 4;\n'
  e2e_end_session
  printf 'int  a=1;\nint  b=2;\nint  c=3;\n' > lines.cpp
  e2e_start lines.cpp
  e2e_wait_for "int  c=3;"
  e2e_keys g g j Space f l
  e2e_wait_for "int b = 2;"
  e2e_ex_command w
  e2e_wait_for "Buffer written"
  e2e_expect_file lines.cpp $'int  a=1;\nint b = 2;\nint  c=3;\n'
  e2e_end_session
else
  echo "skipping clang-format: not installed"
fi

# Shell: format-on-save switched on in the editor; a formatter that is not installed is passed
# over for the next one in the list.
if command -v shfmt >/dev/null; then
  printf 'if true;then\necho hi\nfi\n' > s.sh
  printf '[formatters.missing]\ncommand = "nembra-no-such-formatter"\n\n[format.bash]\nformatters = ["missing", "shfmt"]\n' > "$config"
  e2e_quiet_language_servers python cpp bash javascript
  e2e_start s.sh
  e2e_wait_for "if true;then"
  e2e_keys Space t f
  e2e_wait_for "Format on save: Enabled"
  e2e_ex_command w
  e2e_wait_for "Buffer written"
  e2e_expect_file s.sh $'if true; then\n\techo hi\nfi\n'
  e2e_end_session
else
  echo "skipping shfmt: not installed"
fi

# JavaScript with prettier from the test lockfile.
if [ -x "$formatters_bin/prettier" ] && command -v node >/dev/null; then
  printf 'const a={b:1}\n' > a.js
  : > "$config"
  e2e_quiet_language_servers python cpp bash javascript
  export PATH="$formatters_bin:$PATH"
  format_file a.js "const a={b:1}"
  e2e_wait_for "Formatted with prettier"
  e2e_wait_for "const a = { b: 1 };"
  e2e_end_session
else
  echo "skipping prettier: run scripts/setup to install the test formatters"
fi

# --- Formatters that fail ----------------------------------------------------------------------

printf 'echo one\n' > f.sh

# A failure shows the formatter's error output.
fake_formatter broken 10000 'cat >/dev/null; echo "error: cannot parse line 1" >&2; exit 2'
format_file f.sh "echo one"
e2e_wait_for "exited with status 2: error: cannot parse line 1"
e2e_end_session

# One that never finishes is killed at its limit with every process of its group, a child that
# ignores SIGTERM included.
fake_formatter hang 500 'echo $$ > "'"$E2E_WORK"'/hang.pid"; sh -c "trap \"\" TERM; sleep 1000" & sleep 1000'
format_file f.sh "echo one"
e2e_wait_for "timed out after 500 ms"
expect_group_gone hang.pid "the hanging formatter"
e2e_end_session

# One that exits normally leaves no child behind either.
fake_formatter leaver 10000 'echo $$ > "'"$E2E_WORK"'/leaver.pid"; sh -c "trap \"\" TERM; sleep 1000" & tr a-z A-Z'
format_file f.sh "echo one"
e2e_wait_for "Formatted with leaver"
e2e_wait_for "ECHO ONE"
expect_group_gone leaver.pid "the formatter that started a child"
e2e_end_session

# One that writes a gigabyte is stopped at the output cap.
fake_formatter flood 60000 'echo $$ > "'"$E2E_WORK"'/flood.pid"; cat >/dev/null; head -c 1000000000 /dev/zero'
format_file f.sh "echo one"
e2e_wait_for "exceeded the 1048576-byte stdout limit"
expect_group_gone flood.pid "the flooding formatter"
e2e_end_session

# One that exits 0 and prints nothing is a failure: the buffer is not emptied, and
# format-on-save writes the text as it is, never a 0-byte file.
fake_formatter silent 10000 'cat >/dev/null'
printf '\n[editor]\nformat_on_save = true\n' >> "$config"
printf 'echo one\n' > silent.sh
format_file silent.sh "echo one"
e2e_wait_for "printed nothing for a buffer with text"
e2e_screen | grep -q "echo one" || { echo "FAIL: the buffer was emptied"; E2E_FAILED=1; }
e2e_insert_text "new "
e2e_ex_command w
e2e_wait_for "Buffer written; Formatting failed: formatter silent"
e2e_expect_file silent.sh $'new echo one\n'
e2e_end_session

# One that exits 0 with invalid UTF-8 is refused and the buffer stays as it was.
fake_formatter latin1 10000 "cat >/dev/null; printf '\\351cho\\n'"
format_file f.sh "echo one"
e2e_wait_for "returned invalid UTF-8"
e2e_screen | grep -q "echo one" || { echo "FAIL: the buffer changed"; E2E_FAILED=1; }
e2e_end_session

# A result for a buffer edited while the formatter ran is dropped. The formatter takes long
# enough for the edit to finish first on a loaded machine.
fake_formatter slow 10000 'sleep 6; tr a-z A-Z'
format_file f.sh "echo one"
e2e_insert_text "new "
e2e_wait_for "Formatting result discarded: buffer changed while formatting" 15
e2e_screen | grep -q "new echo one" || { echo "FAIL: the edit was lost"; E2E_FAILED=1; }
e2e_expect_file f.sh $'echo one\n'
e2e_stop
