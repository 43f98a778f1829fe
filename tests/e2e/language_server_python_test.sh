#!/usr/bin/env bash
# The language-server path against basedpyright on a Python file.
source "${NEMBRA_E2E_LIB:?}"
source "$(dirname "$NEMBRA_E2E_LIB")/language_server_smoke.sh"
export E2E_COLS=120
server="$(cd "$(dirname "$NEMBRA_E2E_LIB")/../language_servers" && pwd)/node_modules/.bin/basedpyright-langserver"
[ -x "$server" ] && command -v node >/dev/null || { echo "basedpyright is not installed: skipped"; exit 77; }
mkdir -p "$XDG_CONFIG_HOME/nembra"
printf '[editor]\ndiagnostic_tooltips = false\n\n[lsp.python]\ncommand = "%s"\nargs = ["--stdio"]\n' "$server" \
  > "$XDG_CONFIG_HOME/nembra/config.toml"
cd "$E2E_WORK"
cat > main.py <<'PY'
class Point:
    def __init__(self) -> None:
        self.x_coord = 1
        self.y_coord = 2


def twice(value: int) -> int:
    return value * 2


p = Point()
r = twice(p.x_coord)
print(r + undefined_name)
PY
smoke_path main.py python 13 undefined 12 "r = twice" "r: int" 11 "p.y" y_coord 13 7:5 13:5
