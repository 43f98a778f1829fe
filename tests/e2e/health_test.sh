#!/usr/bin/env bash
# The Health screen as a user meets it: `:health` lists every language with its server, the
# lookup of each configured command and the server's connection; the filter narrows the rows;
# Space l opens it at the language servers; Enter on a row runs its action.
source "${NEMBRA_E2E_LIB:?}"

cd "$E2E_WORK"
printf 'echo hi\n' > script.sh
mkdir -p "$XDG_CONFIG_HOME/nembra"
# The stand-in's path is 62 characters wherever the build is: it fits beside "configured" but
# not after "found", so the row wraps it onto the row under it.
pad=$((62 - ${#E2E_WORK} - 17))  # 17: the two slashes around the padding and the name
[ "$pad" -ge 1 ] || { echo "the work directory's path is too long for this test: skipped"; exit 77; }
deep="$E2E_WORK/$(printf '%*s' "$pad" '' | tr ' ' d)"
mkdir -p "$deep"
ln -s "${NEMBRA_FAKE_LSP:?}" "$deep/fake_lsp_server"
# Python is served by a stand-in found where the configuration says; Bash by a name that is on
# no search path.
cat > "$XDG_CONFIG_HOME/nembra/config.toml" <<EOF
[lsp.python]
command = "$deep/fake_lsp_server"
args = ["silent"]

[lsp.bash]
command = "nembra-e2e-no-such-server"
EOF

e2e_start script.sh
e2e_wait_for "echo hi"
e2e_ex_command health
e2e_wait_for " Health"
e2e_wait_for "HEALTH"
e2e_wait_for "Build/runtime"
e2e_wait_for "  Version          0.18.0"
e2e_wait_for "  Terminal size    100 x 30"

# Every language has its row in the LSP section; the filter (typed from here on) finds each.
filter() {
  e2e_keys C-u
  e2e_keys -l "$1"
  e2e_wait_for " Filter: /$1"
}
e2e_keys /
while IFS='|' read -r name support; do
  padded=$(printf '%-12s' "$name")
  [ ${#name} -ge 12 ] && padded="$name "
  filter "$name ${support%% *}"
  e2e_wait_for "    $padded$support" || echo "  (language $name)"
done <<'EOF'
Rust|built-in recipe: rust-analyzer; server active (override via
TypeScript|built-in recipe: typescript-language-server; server active
TSX|built-in recipe: typescript-language-server; server active
JavaScript|built-in recipe: typescript-language-server; server active
Groovy|custom servers only; not configured (use [lsp.groovy])
C/C++|built-in recipe: clangd; server active (override via [lsp.cpp]);
Windows resource|custom servers only; not configured (use [lsp.rc])
Markdown|custom servers only; not configured (use [lsp.markdown])
TOML|custom servers only; not configured (use [lsp.toml])
JSON|custom servers only; not configured (use [lsp.json])
YAML|custom servers only; not configured (use [lsp.yaml])
Python|built-in recipe: BasedPyright; server active (override via
HTML|built-in recipe: vscode-html-language-server; server active
XML|custom servers only; not configured (use [lsp.xml])
INI|custom servers only; not configured (use [lsp.ini])
PowerShell|custom servers only; not configured (use [lsp.powershell]);
Bash|built-in recipe: bash-language-server; server active (override
Env|custom servers only; not configured (use [lsp.env])
CMake|built-in recipe: CMake Language Server; server active (override
CSS|custom servers only; not configured (use [lsp.css])
SCSS|custom servers only; not configured (use [lsp.scss])
HTTP|custom servers only; not configured (use [lsp.http])
Gitignore|custom servers only; not configured (use [lsp.gitignore])
Git attributes|custom servers only; not configured (use [lsp.gitattributes])
EOF

# The configured commands as the probes found them, and the Bash buffer's server as it failed.
filter "executable found"
e2e_wait_for "    executable  found"
# A path too long for the row's width goes on the rows under it.
filter "fake_lsp_server"
e2e_wait_for "    configured  "
e2e_screen | grep -qE "^    /.*fake_lsp_server *$" ||
  { echo "FAIL: the found path is not on the row under \"found\""; e2e_screen; E2E_FAILED=1; }
filter "source user override"
e2e_wait_for "    source      user override"
filter "executable nembra-e2e-no-such-server"
e2e_wait_for '    executable  "nembra-e2e-no-such-server" was not found on PATH; install it or'
filter "connection failed"
e2e_wait_for "    connection  failed: "
filter "activity buffer(s)"
e2e_wait_for "    activity    0 buffer(s), 0 diagnostic(s)"

# A filter that matches nothing leaves the list empty and Enter does nothing.
filter "zzqqxxnothing"
e2e_keys Enter
e2e_wait_for " j/k navigate  PgUp/PgDn page  Home/End bounds  / filter  Esc close"
screen=$(e2e_screen)
if grep -q "Build/runtime" <<<"$screen"; then echo "FAIL: a filter that matches nothing still shows rows"; echo "$screen"; E2E_FAILED=1; fi

# Esc ends the filter, a second Esc closes the screen.
e2e_keys Escape
e2e_wait_for "echo hi"
e2e_wait_for "NORMAL"

# Space l opens the screen at the language servers: the heading is the list's first row.
e2e_keys Space l
e2e_wait_for "HEALTH"
e2e_wait_for " j/k navigate  PgUp/PgDn page"
row=$(e2e_screen | sed -n 4p)
[ "${row%% *}" = "LSP" ] || { echo "FAIL: the list does not start at the LSP heading: [$row]"; e2e_screen; E2E_FAILED=1; }
e2e_keys j
# Rust's downloads have no pinned digest in this build: its row says so and offers no install.
e2e_wait_for "installable"
e2e_wait_for " j/k navigate"
e2e_screen | grep -qF " Enter run action" && { echo "FAIL: Rust's row offers an action:"; e2e_screen; E2E_FAILED=1; }

# Enter on TypeScript's row opens the installer on its recipe; n goes back to the screen.
e2e_keys /
filter "TypeScript built-in recipe"
e2e_keys Enter
e2e_wait_for " Enter run action  j/k navigate"
e2e_keys Enter
e2e_wait_for "Install managed language server"
e2e_wait_for "Recipe: TypeScript Language Server"
e2e_wait_for "INSTALL"
e2e_keys n
e2e_wait_for "HEALTH"
e2e_wait_for " Filter: /"
e2e_keys q
e2e_wait_for "NORMAL"

e2e_stop
