#!/usr/bin/env bash
# The language-server path against typescript-language-server on a TypeScript file.
source "${NEMBRA_E2E_LIB:?}"
source "$(dirname "$NEMBRA_E2E_LIB")/language_server_smoke.sh"
export E2E_COLS=120
server="$(cd "$(dirname "$NEMBRA_E2E_LIB")/../language_servers" && pwd)/node_modules/.bin/typescript-language-server"
[ -x "$server" ] && command -v node >/dev/null || { echo "typescript-language-server is not installed: skipped"; exit 77; }
mkdir -p "$XDG_CONFIG_HOME/nembra"
printf '[editor]\ndiagnostic_tooltips = false\n\n[lsp.typescript]\ncommand = "%s"\nargs = ["--stdio"]\n' "$server" \
  > "$XDG_CONFIG_HOME/nembra/config.toml"
cd "$E2E_WORK"
cat > main.ts <<'TS'
interface Point { xCoord: number; yCoord: number; }
function twice(value: number): number { return value * 2; }
const p: Point = { xCoord: 1, yCoord: 2 };
const r = twice(p.xCoord);
const bad: number = "text" + r;
TS
smoke_path main.ts typescript 5 assignable 4 "r = twice" "const r: number" 3 "p.y" yCoord 5 2:10 5:11
