#!/usr/bin/env bash
# The Claude API key stored with :claude login goes to Wine's Credential Manager: a second start
# finds it there, :claude logout removes it, and neither the key nor any trace of it lands in a
# file of the prefix (the user's profile, the editor's folders, the registry) along the way. The
# key is made up and nothing is sent anywhere. The key reaches the clipboard as a user's would:
# typed into a buffer that is never saved, and yanked.
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/wine_state.sh"
cd "$E2E_WORK"

key="sk-ant-fake-$(date +%s%N | sha256sum | head -c 24)"
# The credential's name as the store gives it, "<user>.<service>".
credential="anthropic-api-key.nembra"
printf '[ai]\nprovider = "claude"\n' > "$wine_config"
printf 'notes\r\n' > notes.txt

# Wine keeps its registry in memory and writes it out when its server ends.
flush_prefix() {
  WINEPREFIX=$WINEPREFIX "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w 2>/dev/null || true
}
# Files of the prefix holding the key, as UTF-8 or as UTF-16 (the credential's own form).
files_with_key() {
  python3 - "$key" "$WINEPREFIX" "$E2E_ROOT" "$E2E_WORK" <<'PY'
import os, sys
key, prefix, root, work = sys.argv[1:]
forms = [key.encode(), key.encode("utf-16-le")]
# The users' profiles (the editor's known folders among them), the registry, and the HOME the
# script gave the editor.
files = [os.path.join(prefix, n) for n in os.listdir(prefix) if n.endswith(".reg")]
for top in (os.path.join(prefix, "drive_c", "users"), root):
    for d, _, names in os.walk(top):
        if not d.startswith(work):
            files += [os.path.join(d, n) for n in names]
for p in files:
    try:
        data = open(p, "rb").read()
    except OSError:
        continue
    if any(f in data for f in forms):
        print(p)
PY
}
health_shows() {  # text
  e2e_ex_command health
  e2e_wait_for "Build/runtime" 30
  e2e_keys /
  e2e_wait_for "Filter: /"
  e2e_keys "API key"
  e2e_wait_for "$1" 30
  e2e_keys Escape  # the filter
  sleep 0.3
  e2e_keys Escape  # the report
  e2e_wait_for "NORMAL"
}
quit() {
  e2e_keys Escape
  sleep 0.3
  e2e_ex_command 'q!'
  e2e_wait_for "[exit 0]" 30
  e2e_end_session
  flush_prefix
}

# A start with no key stored (an earlier run's is removed first).
start_under_wine notes.txt
wait_started "1 notes"
e2e_ex_command "claude logout"
e2e_wait_for "Claude API key removed from the OS keychain" 30
e2e_keys o
e2e_wait_for "INSERT"
e2e_keys "$key" Escape
e2e_wait_for "$key"
e2e_wait_for "NORMAL"
e2e_keys y y
sleep 0.5
e2e_ex_command "claude login"
e2e_wait_for "Claude API key stored in the OS keychain" 30
quit

grep -qF "$credential" "$WINEPREFIX/user.reg" ||
  { echo "FAIL: no credential named $credential in the registry's Credential Manager"; E2E_FAILED=1; }
found=$(files_with_key)
[ -z "$found" ] || { echo "FAIL: the key was written to: $found"; E2E_FAILED=1; }

# The next start reads it back from the store, and a logout removes it.
start_under_wine notes.txt
wait_started "1 notes"
health_shows "API key available in OS keychain"
e2e_ex_command "claude logout"
e2e_wait_for "Claude API key removed from the OS keychain" 30
quit
! grep -qF "$credential" "$WINEPREFIX/user.reg" ||
  { echo "FAIL: the credential $credential is still in the registry after the logout"; E2E_FAILED=1; }

start_under_wine notes.txt
wait_started "1 notes"
health_shows "API key missing; copy it and run :claude login"
quit
found=$(files_with_key)
[ -z "$found" ] || { echo "FAIL: the key was written to: $found"; E2E_FAILED=1; }
e2e_expect_file notes.txt $'notes\r\n'
e2e_stop
