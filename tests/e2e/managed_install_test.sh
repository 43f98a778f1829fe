#!/usr/bin/env bash
# A managed install from the running editor: `:lsp install bash` installs bash-language-server
# from the npm registry into the private managed tree under this test's XDG_DATA_HOME, the
# dialog's progress bar fills, the manifest records the server, and a shell script opened
# afterwards starts it from the managed tree and answers a hover; `:lsp uninstall bash` removes
# it and leaves nothing behind.
#
# The pinned Node.js runtime cannot be downloaded here, so the set-up places a runtime
# directory in the managed tree whose node and npm are the system's (as an earlier install of
# the runtime would have left it); the editor uses a runtime it finds there as it is.
source "${NEMBRA_E2E_LIB:?}"
export E2E_COLS=120 E2E_ROWS=30
node=$(command -v node || true)
npm=$(command -v npm || true)
[ -n "$node" ] && [ -n "$npm" ] || { echo "node and npm are not installed: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is not installed: skipped"; exit 77; }
if ! timeout 30 "$npm" view --registry https://registry.npmjs.org/ bash-language-server@5.6.0 version >/dev/null 2>&1; then
  echo "the npm registry (registry.npmjs.org) cannot be reached: skipped"; exit 77
fi

root="$XDG_DATA_HOME/nembra/lsp"
log="$XDG_STATE_HOME/nembra/nembra.log"
runtime="$root/runtimes/node/22.18.0"
mkdir -p "$runtime/bin" "$runtime/lib/node_modules/npm/bin"
printf '#!/bin/sh\nexec "%s" "$@"\n' "$node" > "$runtime/bin/node"
chmod 755 "$runtime/bin/node"
printf 'require(%s);\n' "\"$(readlink -f "$npm")\"" > "$runtime/lib/node_modules/npm/bin/npm-cli.js"

# Waits up to $2 seconds (default 5) for TEXT on the screen.
wait_long() {
  local i
  for i in $(seq $((${2:-5} * 10))); do e2e_screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  echo "FAIL: screen never showed [$1]:"; e2e_screen; E2E_FAILED=1; return 1
}
wait_for_log() {
  local i
  for i in $(seq 200); do grep -qF -- "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  echo "FAIL: the log never showed [$1]:"; tail -5 "$log" 2>/dev/null; E2E_FAILED=1; return 1
}
# "full", "partial" or "none": the dialog's progress bar, by the colours of its cells (the
# filled part takes the NORMAL badge's colour 12, the rest colour 0).
progress_bar() {
  e2e_screen_colors | python3 -c '
import re, sys
state = "none"
for line in sys.stdin:
    m = re.search(r"(?<!\x1b)\[((?:\x1b\[[0-9;]*m| ){10,})\]", line)
    if not m:
        continue
    cells, bg = {}, None
    for code, blank in re.findall(r"\x1b\[([0-9;]*)m|( )", m.group(1)):
        if blank:
            cells[bg] = cells.get(bg, 0) + 1
        elif "48;5;" in code:
            bg = code.split("48;5;")[1].split(";")[0]
        elif code.split(";")[-1] in ("104", "40"):
            bg = "12" if code.endswith("104") else "0"
    state = "full" if cells.get("12") and not cells.get("0") else "partial"
print(state)'
}

cd "$E2E_WORK"
printf 'notes\n' > notes.txt
printf 'echo hi\n' > s.sh
e2e_start notes.txt
e2e_wait_for "NORMAL"
e2e_ex_command "lsp install bash"
e2e_wait_for "Install managed language server"
e2e_wait_for "Recipe: Bash Language Server"
e2e_wait_for "Affected languages: bash"
e2e_wait_for "INSTALL"
e2e_keys y
wait_long "Installed Bash Language Server v5.6.0; active for bash" 150
[ "$(progress_bar)" = full ] || { echo "FAIL: the progress bar did not reach its end:"; e2e_screen; E2E_FAILED=1; }
grep -qF '[servers.bash-language-server]' "$root/manifest.toml" ||
  { echo "FAIL: the manifest has no record:"; cat "$root/manifest.toml"; E2E_FAILED=1; }
grep -qF 'version = "5.6.0"' "$root/manifest.toml" || { echo "FAIL: the manifest's version"; E2E_FAILED=1; }
[ -f "$root/tools/bash-language-server/5.6.0/node_modules/bash-language-server/out/cli.js" ] ||
  { echo "FAIL: the server's files are missing"; E2E_FAILED=1; }
e2e_keys Enter
e2e_wait_for "NORMAL"

# The managed server starts for a shell script and answers a hover on a builtin.
e2e_ex_command "sp s.sh"
wait_for_log "for bash"
grep -F "spawning" "$log" | grep -F "for bash" | grep -qF "$runtime/bin/node" ||
  { echo "FAIL: bash did not start from the managed runtime:"; grep -F "for bash" "$log"; E2E_FAILED=1; }
wait_for_log "[lsp] bash ready"
e2e_keys K
wait_long "echo [-neE]" 20
e2e_keys Escape

e2e_ex_command "lsp uninstall bash"
e2e_wait_for "Uninstall managed language server"
e2e_wait_for "Installed server version: 5.6.0"
e2e_keys y
wait_long "Uninstalled managed recipe bash-language-server v5.6.0" 60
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
