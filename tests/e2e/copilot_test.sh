#!/usr/bin/env bash
# The Copilot language server, played by the scripted test server: its question opens the
# Copilot dialog and the chosen action goes back, then its suggestion shows in the completion
# menu, is accepted into the file and its command is sent back.
source "$NEMBRA_E2E_LIB"
: "${NEMBRA_FAKE_LSP:?}"

log="$E2E_ROOT/copilot.jsonl"
cd "$E2E_WORK"
printf 'def add(a, b):\n    ret\n' > main.py

script='{"checkStatus":[{"result":{"status":"OK","user":"octocat"}}],
"initialized":[{"send":[{"jsonrpc":"2.0","id":"ask-1","method":"window/showMessageRequest",
  "params":{"message":"Sign in to GitHub Copilot again?","actions":[{"title":"Retry"},"Later"]}}]}],
"textDocument/inlineCompletion":[{"result":{"items":[{"insertText":"return a + b",
  "range":{"start":{"line":1,"character":4},"end":{"line":1,"character":7}},
  "command":{"title":"Accept","command":"github.copilot.didAcceptCompletionItem","arguments":["s-1"]}}]}}]}'
script=$(printf '%s' "$script" | tr -d '\n')
mkdir -p "$XDG_CONFIG_HOME/nembra"
cat > "$XDG_CONFIG_HOME/nembra/config.toml" <<TOML
[copilot]
enabled = true
command = "$NEMBRA_FAKE_LSP"
args = ["normal", "{}", '$script', "", "$log"]
TOML

e2e_start main.py
e2e_wait_for "Sign in to GitHub Copilot again?"
e2e_wait_for "Retry"
e2e_wait_for "Later"
e2e_answer 2
e2e_wait_for "Copilot prompt answered"
for i in $(seq 50); do grep -q '"id":"ask-1","jsonrpc":"2.0","result":"Later"' "$log" && break; sleep 0.1; done
grep -q '"id":"ask-1","jsonrpc":"2.0","result":"Later"' "$log" ||
  { echo "FAIL: the server never got the answer Later:"; cat "$log"; E2E_FAILED=1; }

e2e_keys j A
e2e_wait_for "INSERT"
e2e_keys C-Space
e2e_wait_for "Copilot added 1 suggestion(s) to the completion list"
e2e_wait_for "return a + b"
e2e_keys Enter
e2e_wait_for "    return a + b"
e2e_keys Escape
e2e_wait_for "NORMAL"
e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file main.py $'def add(a, b):\n    return a + b\n'
for i in $(seq 50); do grep -q '"method":"workspace/executeCommand"' "$log" && break; sleep 0.1; done
grep -q '"params":{"arguments":\["s-1"\],"command":"github.copilot.didAcceptCompletionItem","title":"Accept"}' "$log" ||
  { echo "FAIL: the accepted suggestion's command was not sent:"; grep executeCommand "$log"; E2E_FAILED=1; }
grep -q '"method":"textDocument/didShowCompletion"' "$log" ||
  { echo "FAIL: the shown suggestion was not reported"; E2E_FAILED=1; }

e2e_ex_command q
e2e_wait_for "[exit 0]"
e2e_stop
