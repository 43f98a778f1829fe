#!/usr/bin/env bash
# `:copilot install` installs the pinned Copilot language server on the managed runtime (an
# exact copy of it, see managed_install_lib.sh): its lock is the one the runtime's own npm
# resolves, and the finished install points the Copilot client at the managed service.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=120 E2E_ROWS=30
source "$(dirname "$NEMBRA_E2E_LIB")/managed_install_lib.sh"

cd "$E2E_WORK"
printf 'notes\n' > notes.txt
e2e_start notes.txt
e2e_wait_for "NORMAL"
e2e_ex_command "copilot install"
e2e_wait_for "Install managed service"
e2e_wait_for "Recipe: GitHub Copilot Language Server"
e2e_keys y
e2e_wait_for "Installed GitHub Copilot Language Server v1.529.0; service started" 300
grep -qF '[servers.copilot-language-server]' "$root/manifest.toml" ||
  { echo "FAIL: the manifest has no record:"; cat "$root/manifest.toml"; E2E_FAILED=1; }
[ -f "$root/tools/copilot-language-server/1.529.0/node_modules/@github/copilot-language-server/dist/language-server.js" ] ||
  { echo "FAIL: the service's files are missing"; E2E_FAILED=1; }
e2e_keys Enter
e2e_wait_for "NORMAL"
e2e_ex_command q!
e2e_wait_for "[exit 0]"
e2e_stop
