#!/usr/bin/env bash
# nembra.exe with a language server under Wine (the project's stand-in, which publishes each
# document's text as an error): the diagnostic and the hover in the float K opens, the
# diagnostic following an edit, a clean shutdown on ":q", and the server a contained process
# that ends with the editor, after ":q" and after the editor is killed outright.
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/wine_state.sh"
server=$(windows_path "${NEMBRA_FAKE_LSP:?}")

configure() {  # the file the server logs each method it receives to
  cat > "$wine_config" <<TOML
[editor]
diagnostic_tooltips = false

[lsp.python]
command = '$server'
args = ['normal', '{"hoverProvider": true}', '{"textDocument/hover": [{"result": {"contents": "the doc of alpha"}}]}', '$(windows_path "$1")']
TOML
}
wait_for_method() {  # log, method
  local i
  for i in $(seq 300); do grep -qx -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  echo "FAIL: the server never received $2: $(tr '\n' ' ' < "$1" 2>/dev/null)"; E2E_FAILED=1; return 1
}

printf 'alpha\n' > "$E2E_WORK/a.py"
log="$E2E_WORK/first.log"
configure "$log"
start_under_wine a.py
wait_started "alpha"
e2e_wait_for "NORMAL"
wait_for_method "$log" textDocument/didOpen
[ -n "$(processes_with "$(windows_path "$log")")" ] || { echo "FAIL: no server process seen on the host"; E2E_FAILED=1; }

# The float shows the server's error (the text it was given) above its hover.
e2e_keys K
e2e_wait_for "Diagnostics + Documentation"
e2e_wait_for "the doc of alpha"
e2e_screen | grep -qE "│ *Error *│" || { echo "FAIL: no error in the float:"; e2e_screen; E2E_FAILED=1; }
e2e_screen | grep -qE "│ *alpha *│" || { echo "FAIL: the diagnostic's message is not shown:"; e2e_screen; E2E_FAILED=1; }
e2e_keys Escape
e2e_wait_gone "the doc of alpha"

# An edit reaches the server, whose new diagnostic replaces the old one.
e2e_keys I
e2e_wait_for "INSERT"
e2e_keys "beta "
e2e_wait_for "beta alpha"
e2e_keys Escape
e2e_wait_for "NORMAL"
wait_for_method "$log" textDocument/didChange
e2e_keys K
e2e_wait_for "Diagnostics + Documentation"
e2e_screen | grep -qE "│ *beta alpha *│" || { echo "FAIL: the diagnostic did not follow the edit:"; e2e_screen; E2E_FAILED=1; }
e2e_keys Escape
e2e_wait_gone "Diagnostics + Documentation"

# ":q!" shuts the server down in order, and no process of it stays.
e2e_ex_command 'q!'
e2e_wait_for "[exit 0]" 30
wait_for_method "$log" shutdown
wait_for_method "$log" exit
expect_none_within "$(windows_path "$log")" 5 "the server after :q"
e2e_end_session

# The editor killed outright: its job ends the server with it.
log="$E2E_WORK/second.log"
configure "$log"
start_under_wine a.py
e2e_wait_for "alpha" 60
wait_for_method "$log" textDocument/didOpen
[ -n "$(processes_with "$(windows_path "$log")")" ] || { echo "FAIL: no server process seen on the host"; E2E_FAILED=1; }
kill -9 "$(editor_pid)"
e2e_wait_for "[exit 137]"
expect_none_within "$(windows_path "$log")" 5 "the server after the editor was killed"
grep -qx shutdown "$log" && { echo "FAIL: a killed editor cannot have sent shutdown"; E2E_FAILED=1; }

e2e_stop
