#!/usr/bin/env bash
# A managed install from the running editor: `:lsp install bash` installs bash-language-server
# from the npm registry into the private managed tree under this test's XDG_DATA_HOME, the
# dialog's progress bar fills, the manifest records the server, and a shell script opened
# afterwards starts it from the managed tree and answers a hover; `:lsp update bash` over an older
# recorded version starts it again on the new files; `:lsp uninstall bash` removes it and leaves
# nothing behind.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=120 E2E_ROWS=30
source "$(dirname "$NEMBRA_E2E_LIB")/managed_install_lib.sh"

cd "$E2E_WORK"
printf 'notes\n' > notes.txt
printf 'echo hi\n' > s.sh
e2e_start notes.txt
e2e_wait_for "NORMAL"
e2e_ex_command "lsp install bash"
e2e_wait_for "Install managed language server"
e2e_wait_for "Recipe: Bash Language Server"
e2e_wait_for "Affected languages: bash"
confirm_bash_install
grep -qF 'version = "5.6.0"' "$root/manifest.toml" || { echo "FAIL: the manifest's version"; E2E_FAILED=1; }
[ -f "$root/tools/bash-language-server/5.6.0/node_modules/bash-language-server/out/cli.js" ] ||
  { echo "FAIL: the server's files are missing"; E2E_FAILED=1; }
e2e_keys Enter
e2e_wait_for "NORMAL"

# The managed server starts for a shell script and answers a hover on a builtin.
e2e_ex_command "sp s.sh"
wait_for_managed_start bash
e2e_keys K
e2e_wait_for "echo [-neE]" 20
e2e_keys Escape

# An update over an older recorded version: the running managed server stops for the job (no
# built-in server, which is not there, is started in between to fail) and starts again on the
# new files.
e2e_ex_command q!
e2e_wait_for "NORMAL"
e2e_ex_command q!
e2e_wait_for "[exit 0]"
e2e_close_terminal
mv "$root/tools/bash-language-server/5.6.0" "$root/tools/bash-language-server/5.5.0"
sed -i 's/5\.6\.0/5.5.0/g' "$root/manifest.toml"
rm -f "$log"
e2e_start notes.txt
e2e_wait_for "NORMAL"
e2e_ex_command "sp s.sh"
wait_for_managed_start bash
e2e_ex_command "lsp update bash"
e2e_wait_for "Installed server version: 5.5.0"
e2e_keys y
e2e_wait_for "Updated Bash Language Server v5.6.0; active for bash" 150
wait_for_managed_start bash 2
if grep -qF "failed to start" "$log" || e2e_screen | grep -qF "failed to start"; then
  echo "FAIL: a server that is not there was started during the update:"; grep -F "failed" "$log"; e2e_screen
  E2E_FAILED=1
fi
grep -qF 'version = "5.6.0"' "$root/manifest.toml" || { echo "FAIL: the manifest's version after the update"; E2E_FAILED=1; }
[ -e "$root/tools/bash-language-server/5.5.0" ] && { echo "FAIL: the old version was left"; E2E_FAILED=1; }
e2e_keys Enter
e2e_wait_for "NORMAL"

e2e_ex_command "lsp uninstall bash"
e2e_wait_for "Uninstall managed language server"
e2e_wait_for "Installed server version: 5.6.0"
e2e_keys y
e2e_wait_for "Uninstalled managed recipe bash-language-server v5.6.0" 60
e2e_keys Enter
e2e_wait_for "NORMAL"
left=$(cd "$root" && find tools runtimes -mindepth 1 ! -path runtimes/node 2>/dev/null)
[ -z "$left" ] || { echo "FAIL: the uninstall left [$left]"; E2E_FAILED=1; }
grep -qF 'bash-language-server' "$root/manifest.toml" && { echo "FAIL: the manifest keeps the record"; E2E_FAILED=1; }
[ -z "$(ls -A "$XDG_CACHE_HOME/nembra/lsp/staging" 2>/dev/null)" ] || { echo "FAIL: staging is not empty"; E2E_FAILED=1; }
e2e_ex_command q!
e2e_wait_for "NORMAL"
e2e_ex_command q!
e2e_wait_for "[exit 0]"
e2e_stop
