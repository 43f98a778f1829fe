#!/usr/bin/env bash
# nembra.exe running a formatter under Wine (the project's stand-in, built beside the language
# server): Space f f and one undo step back, format-on-save writing the formatted text, a failing
# formatter's error shown while the save writes the text as it is, and one that hangs ended at
# its limit together with the process it started.
# Wide enough for a formatter message with its path.
export E2E_COLS=220
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/wine_state.sh"
formatter_exe=$(cd "$(dirname "${NEMBRA_FAKE_LSP:?}")/../formatters" && pwd)/fake_formatter.exe
[ -x "$formatter_exe" ] || { echo "build fake_formatter first: skipped"; exit 77; }
formatter=$(windows_path "$formatter_exe")

configure() {  # mode, timeout_ms, format on save (true or false)
  cat > "$wine_config" <<TOML
[editor]
format_on_save = $3

[formatters.fake]
command = '$formatter'
args = ['$1']
timeout_ms = $2

[format.bash]
formatters = ["fake"]

[lsp.bash]
command = '$(windows_path "$NEMBRA_FAKE_LSP")'
args = ['silent']
TOML
}
start() {  # file
  start_under_wine "$1"
  wait_started "echo one"
  e2e_wait_for "NORMAL"
}
quit() { e2e_ex_command 'q!'; e2e_wait_for "[exit 0]" 30; e2e_end_session; }

printf 'echo one\n' > "$E2E_WORK/f.sh"

# Space f f formats the buffer; one undo gives the old text back.
configure upper 10000 false
start f.sh
e2e_keys Space f f
e2e_wait_for "Formatted with fake"
e2e_wait_for "ECHO ONE"
e2e_keys u
e2e_wait_for "echo one"
quit
e2e_expect_file "$E2E_WORK/f.sh" $'echo one\n'

# Format-on-save: ":w" writes the formatted text, its line end kept.
configure upper 10000 true
start f.sh
e2e_insert_text "x"
e2e_ex_command w
e2e_wait_for "Buffer written"
e2e_expect_file "$E2E_WORK/f.sh" $'XECHO ONE\n'
quit

# A formatter that fails: its error is shown, and the save writes the text as it is.
printf 'echo one\n' > "$E2E_WORK/f.sh"
configure fail 10000 true
start f.sh
e2e_insert_text "y"
e2e_ex_command w
e2e_wait_for "Buffer written; Formatting failed: formatter fake"
e2e_wait_for "exited with status 2: error: cannot parse line 1"
e2e_expect_file "$E2E_WORK/f.sh" $'yecho one\n'
quit

# One that never finishes is ended at its limit, with the process it started.
configure hang 1000 false
start f.sh
e2e_keys Space f f
# The formatter starts its child a moment after it starts itself.
for i in $(seq 50); do [ "$(processes_with "$formatter" | wc -l)" -ge 2 ] && break; sleep 0.1; done
[ "$(processes_with "$formatter" | wc -l)" -ge 2 ] || { echo "FAIL: the formatter and its child were not seen: $(processes_with "$formatter")"; E2E_FAILED=1; }
e2e_wait_for "timed out after 1000 ms"
expect_none_within "$formatter" 5 "the hanging formatter or its child"
e2e_screen | grep -q "echo one" || { echo "FAIL: the buffer changed"; E2E_FAILED=1; }
quit

e2e_stop
