# Shared by the end-to-end tests that install bash-language-server from the npm registry into
# the private managed tree: source it after lib.sh. It skips the test when node, npm, python3
# or the registry is missing.
#
# The pinned Node.js runtime cannot be downloaded here, so the set-up places a runtime
# directory in the managed tree whose node and npm are the system's (as an earlier install of
# the runtime would have left it); the editor uses a runtime it finds there as it is.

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

# Confirms the installer dialog open on the Bash recipe, then waits for the install to end with
# the progress bar at its end and the server recorded in the manifest.
confirm_bash_install() {
  e2e_wait_for "INSTALL"
  e2e_keys y
  e2e_wait_for "Installed Bash Language Server v5.6.0; active for bash" 150
  [ "$(progress_bar)" = full ] || { echo "FAIL: the progress bar did not reach its end:"; e2e_screen; E2E_FAILED=1; }
  grep -qF '[servers.bash-language-server]' "$root/manifest.toml" ||
    { echo "FAIL: the manifest has no record:"; cat "$root/manifest.toml"; E2E_FAILED=1; }
}
