#!/usr/bin/env bash
# A grammar correction with the Claude provider, as a user makes one: the API key copied to the
# clipboard and stored with :claude login in a real Secret Service (gnome-keyring in its own
# dbus-run-session), a paragraph selected, the suggestion from a local HTTPS server (the Messages
# API stand-in of the unit tests, trusted through the test-only [ai] keys) reviewed in its dialog
# and applied, and one undo bringing the paragraph back.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=120

for tool in python3 openssl dbus-run-session dbus-send gnome-keyring-daemon Xvfb xclip setsid; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
source_dir=$(cd "$(dirname "$NEMBRA_E2E_LIB")/../.." && pwd)
key=sk-e2e-test-key-5d1c

# Helpers run in process groups of their own, ended with the test.
groups=()
end_helpers() {
  local g
  for g in "${groups[@]}"; do kill -- "-$g" 2>/dev/null; done
  e2e_tmux kill-server 2>/dev/null || true
}
trap end_helpers EXIT
start_helper() {  # command...
  setsid "$@" &
  groups+=("$!")
}
wait_for_file() {  # path: up to 20 s
  local i
  for i in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# The Secret Service.
session="$E2E_ROOT/session"
mkdir -p "$session"
start_helper dbus-run-session -- /bin/sh "$source_dir/app/tests/ai/secret_service_session.sh" "$session"
wait_for_file "$session/address" ||
  { echo "the Secret Service (gnome-keyring in dbus-run-session) did not start: skipped"; exit 77; }
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(cat "$session/address")

# A display for the clipboard, and the key on it.
start_helper sh -c "exec Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>'$E2E_ROOT/display' 2>/dev/null"
wait_for_file "$E2E_ROOT/display" || { echo "Xvfb did not start: skipped"; exit 77; }
export DISPLAY=":$(cat "$E2E_ROOT/display")"
printf '%s\n' "  $key" | setsid xclip -selection clipboard -i

# The Messages API stand-in.
server="$E2E_ROOT/server"
mkdir -p "$server"
start_helper python3 "$source_dir/app/tests/installs/https_fixture_server.py" "$server" --lifetime 110
wait_for_file "$server/port" || { echo "FAIL: the local HTTPS server did not start"; exit 1; }
port=$(cat "$server/port")
printf '%s' $'The quick brown fox jumps\nover the lazy dog.\n' > "$server/files/reply.txt"

mkdir -p "$XDG_CONFIG_HOME/nembra"
cat > "$XDG_CONFIG_HOME/nembra/config.toml" <<EOF
[ai]
provider = "claude"
test_claude_endpoint = "https://127.0.0.1:$port/good/v1/messages"
test_claude_ca_file = "$server/ca.pem"
EOF
original=$'teh quick brown fox jump\nover teh lazy dog\n\nAn other paragraph.\n'
printf '%s' "$original" > "$E2E_WORK/notes.txt"

e2e_start notes.txt
e2e_wait_for "NORMAL"
e2e_ex_command "claude login"
e2e_wait_for "Claude API key stored in the OS keychain"

# The first paragraph, in Visual Line mode.
e2e_keys V j
e2e_wait_for "VISUAL LINE"
e2e_ex_command "grammar"
e2e_wait_for "Grammar correction"
e2e_wait_for "over the lazy dog."
e2e_wait_for "AI suggestion ready for review"
e2e_expect_file "$E2E_WORK/notes.txt" "$original"
e2e_answer y
e2e_wait_for "Applied AI text suggestion"
e2e_ex_command "w"
e2e_wait_for "Buffer written"
e2e_expect_file "$E2E_WORK/notes.txt" $'The quick brown fox jumps\nover the lazy dog.\n\nAn other paragraph.\n'

# One undo step brings the paragraph back.
e2e_keys u
e2e_wait_for "teh quick brown fox jump"
e2e_ex_command "w"
e2e_wait_for "Buffer written"
e2e_expect_file "$E2E_WORK/notes.txt" "$original"

# The key went to the server from the keychain, and nowhere else.
grep -qF "\"$key\"" "$server/requests/1.json" ||
  { echo "FAIL: the request did not carry the stored key"; E2E_FAILED=1; }
if grep -rqF "$key" "$HOME" 2>/dev/null; then
  echo "FAIL: the key was written under HOME: $(grep -rlF "$key" "$HOME")"; E2E_FAILED=1
fi
e2e_stop
