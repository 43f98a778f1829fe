#!/usr/bin/env bash
# Installing from the Health screen: Enter on Bash's row opens the installer on its recipe, y
# runs the install from the npm registry until the progress bar reaches its end, and back on
# the screen the row reads the managed version; Enter on its source row uninstalls it again.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=120 E2E_ROWS=30
source "$(dirname "$NEMBRA_E2E_LIB")/managed_install_lib.sh"

# Types a filter from the list (the filter line is left in the list again).
filter() {
  e2e_keys /
  e2e_keys C-u
  e2e_keys -l "$1"
  e2e_wait_for " Filter: /$1"
  e2e_keys Enter
}

cd "$E2E_WORK"
printf 'notes\n' > notes.txt
e2e_start notes.txt
e2e_wait_for "NORMAL"
e2e_ex_command health
e2e_wait_for "HEALTH"
filter "Bash built-in recipe"
e2e_wait_for "    Bash        built-in recipe: bash-language-server; server active"
e2e_wait_for " Enter run action"
e2e_keys Enter
e2e_wait_for "Install managed language server"
e2e_wait_for "Recipe: Bash Language Server"
confirm_bash_install

# Closing the dialog goes back to the screen, which now shows the managed server.
e2e_keys Enter
e2e_wait_for "HEALTH"
e2e_wait_for " Filter: /Bash built-in recipe"
filter "Bash managed"
e2e_wait_for "managed v5.6.0 is up to date"
filter "source managed recipe bash-language-server"
e2e_wait_for "    source      managed recipe bash-language-server v5.6.0"
e2e_keys Enter
e2e_wait_for "Uninstall managed language server"
e2e_wait_for "Installed server version: 5.6.0"
e2e_keys y
e2e_wait_for "Uninstalled managed recipe bash-language-server v5.6.0" 60
e2e_keys Enter
e2e_wait_for "HEALTH"
filter "Bash built-in recipe"
e2e_wait_for "    Bash        built-in recipe: bash-language-server; server active"
filter "source built-in recipe"
e2e_wait_for "    source      built-in recipe"
grep -qF 'bash-language-server' "$root/manifest.toml" && { echo "FAIL: the manifest keeps the record"; E2E_FAILED=1; }
e2e_keys q
e2e_wait_for "NORMAL"
e2e_stop
