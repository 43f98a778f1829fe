#!/usr/bin/env bash
# A clean machine installs the TypeScript server: with only the managed runtime in the private
# tree (an exact copy of it, see managed_install_lib.sh), `:lsp install typescript` fetches the
# pinned tarballs, resolves and checks their lock with the runtime's own npm, and records the
# server; a TypeScript file opened afterwards starts it on the managed runtime and answers a
# hover. The HTML server installs the same way: its lock too is the runtime npm's.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=120 E2E_ROWS=30
source "$(dirname "$NEMBRA_E2E_LIB")/managed_install_lib.sh"

cd "$E2E_WORK"
printf 'notes\n' > notes.txt
printf 'const answer = 42;\nanswer;\n' > a.ts
e2e_start notes.txt
e2e_wait_for "NORMAL"
e2e_ex_command "lsp install typescript"
e2e_wait_for "Install managed language server"
e2e_wait_for "Recipe: TypeScript Language Server"
e2e_wait_for "Source: pinned HTTPS artifacts with verified integrity"
e2e_keys y
e2e_wait_for "Installed TypeScript Language Server v5.3.0; active for typescript," 300
grep -qF '[servers.typescript-language-server]' "$root/manifest.toml" && grep -qF '"javascript",' "$root/manifest.toml" ||
  { echo "FAIL: the manifest has no record:"; cat "$root/manifest.toml"; E2E_FAILED=1; }
[ -f "$root/tools/typescript-language-server/5.3.0/node_modules/typescript/lib/typescript.js" ] ||
  { echo "FAIL: the TypeScript library is missing"; E2E_FAILED=1; }
e2e_keys Enter
e2e_wait_for "NORMAL"

e2e_ex_command "sp a.ts"
wait_for_managed_start typescript
e2e_keys j
e2e_keys K
e2e_wait_for "const answer: 42" 30
e2e_keys Escape

# The HTML server's lock, too, is the one the runtime's npm resolves.
e2e_ex_command "lsp install html"
e2e_wait_for "Recipe: VS Code HTML Language Server"
e2e_keys y
e2e_wait_for "Installed VS Code HTML Language Server v4.10.0; active for html" 300
e2e_keys Enter
e2e_wait_for "NORMAL"
e2e_ex_command q!
e2e_wait_for "NORMAL"
e2e_ex_command q!
e2e_wait_for "[exit 0]"
e2e_stop
