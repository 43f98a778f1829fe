#!/usr/bin/env bash
# Language servers from the running editor: clangd starts for a C++ file and follows the typing,
# the editor's exit ends it; a server that cannot start says so on the status line and in the
# log, and the buffer is edited as before.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=200
clangd=$(command -v clangd-16 || true)
[ -n "$clangd" ] || { echo "clangd-16 is not installed: skipped"; exit 77; }
config="$XDG_CONFIG_HOME/nembra/config.toml"
log="$XDG_STATE_HOME/nembra/nembra.log"
mkdir -p "$(dirname "$config")"
printf '[lsp.cpp]\ncommand = "%s"\nargs = ["--log=info"]\n\n[lsp.bash]\ncommand = "nembra-no-such-server"\n' "$clangd" > "$config"
cd "$E2E_WORK"

wait_for_log() {
  local i
  for i in $(seq 100); do grep -qF -- "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  echo "FAIL: the log never showed [$1]:"; tail -5 "$log" 2>/dev/null; E2E_FAILED=1; return 1
}
editor_pid() { pgrep -P "$(e2e_tmux display-message -p -t e2e '#{pane_pid}')" -x nembra; }

printf 'int main() {\n  return 0;\n}\n' > main.cpp
e2e_start main.cpp
e2e_wait_for "NORMAL"
wait_for_log "[lsp] spawning $clangd for cpp"
wait_for_log "[lsp] cpp ready"
nembra=$(editor_pid)
server=$(pgrep -P "$nembra" | head -1)
[ -n "$server" ] || { echo "FAIL: no server runs under the editor"; E2E_FAILED=1; }
e2e_insert_text "int x = 1"
wait_for_log "<-- textDocument/didChange"
e2e_ex_command q!
e2e_wait_for "[exit 0]"
for i in $(seq 50); do [ -n "$server" ] && kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then echo "FAIL: clangd outlived the editor"; E2E_FAILED=1; fi
e2e_end_session

printf 'echo hi\n' > s.sh
e2e_start s.sh
e2e_wait_for "lsp: failed to start nembra-no-such-server"
e2e_screen | tail -1 | grep -qF "for bash" || { echo "FAIL: status: $(e2e_screen | tail -1)"; E2E_FAILED=1; }
wait_for_log "failed to start nembra-no-such-server"
e2e_insert_text "echo more"
e2e_ex_command wq
e2e_wait_for "[exit 0]"
e2e_expect_file s.sh $'echo moreecho hi\n'
e2e_stop
