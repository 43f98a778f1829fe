#!/usr/bin/env bash
# Damaged state files through a real start and a normal quit: each is named on the editor's
# status line and in the log, and after the quit every byte of it is still on disk. A file
# opened directly inside a workspace's root saves nothing over that workspace's profile, and
# what a killed writer left behind is cleared at the next start.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

STATE="$XDG_STATE_HOME/nembra"
WS="$E2E_WORK/ws"
mkdir -p "$WS"
printf 'alpha\nbeta\ngamma\n' > "$E2E_WORK/notes.txt"
printf '# readme\n' > "$WS/README.md"

fail() { echo "FAIL: $*"; e2e_screen; E2E_FAILED=1; }
quit() {
  e2e_keys ':q' Enter
  e2e_wait_for "[exit 0]"
  e2e_end_session
}
# Starts on the file, waits for TEXT on the screen, quits.
start_and_quit() {  # text to wait for, then the arguments
  local text=$1; shift
  e2e_start "$@"
  e2e_wait_for "$text" || fail "no notice [$text]"
  quit
}
# The state directory holds exactly the fixture FILE again: the same bytes as SAVED.
kept() {  # file, saved copy, what
  cmp -s "$1" "$2" || fail "$3: $1 changed: $(head -c 300 "$1" | cat -v)"
}
catalog_with() {  # the entry's id
  printf 'version = 1\n\n[[workspaces]]\nid = "%s"\nname = "ws"\n\n[workspaces.root]\nutf8 = "%s"\n' "$1" "$WS"
}

# A damaged catalog: a duplicated key, a bad id, a truncated file, invalid UTF-8, an oversized
# file and a newer version. It is named on the status line and is never written back empty.
damaged_catalog() {
  case $1 in
    duplicated-key) printf 'version = 1\nversion = 1\nworkspaces = []\n' ;;
    bad-id) catalog_with "Not Safe" ;;
    truncated) catalog_with ws | head -c 60 ;;
    invalid-utf8) catalog_with ws; printf '# caf\xe9\n' ;;
    oversized) catalog_with ws; head -c 1048577 /dev/zero | tr '\0' '#' ;;
    newer-version) catalog_with ws | sed 's/^version = 1/version = 2/' ;;
  esac
}
for damage in duplicated-key bad-id truncated invalid-utf8 oversized newer-version; do
  rm -rf "$STATE" && mkdir -p "$STATE"
  damaged_catalog "$damage" > "$STATE/workspaces.toml"
  cp "$STATE/workspaces.toml" "$E2E_ROOT/saved"
  start_and_quit "could not load workspace catalog" notes.txt
  kept "$STATE/workspaces.toml" "$E2E_ROOT/saved" "catalog ($damage)"
  grep -qF "[workspaces] could not load workspace catalog" "$STATE/nembra.log" ||
    fail "catalog ($damage): the notice is not in the log"
done

# A damaged profile of the workspace the start chose: its bytes stay through the quit.
rm -rf "$STATE" && mkdir -p "$STATE/workspaces"
catalog_with ws > "$STATE/workspaces.toml"
printf 'version = 1\nspell_words = ["zorblax"]\nspell_words = ["again"]\n' > "$STATE/workspaces/ws.toml"
cp "$STATE/workspaces/ws.toml" "$E2E_ROOT/saved"
e2e_tmux new-session -d -s e2e -x 100 -y 30 -c "$WS" \
  "env HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' XDG_STATE_HOME='$XDG_STATE_HOME' XDG_DATA_HOME='$XDG_DATA_HOME' XDG_CACHE_HOME='$XDG_CACHE_HOME' TERM=xterm-256color '$NEMBRA_BIN'; echo \"[exit \$?]\"; sleep 30"
e2e_wait_for 'could not load workspace profile for "ws"' || fail "no notice about the profile"
e2e_keys Escape
e2e_keys C-c
e2e_wait_for "[exit 0]"
e2e_end_session
kept "$STATE/workspaces/ws.toml" "$E2E_ROOT/saved" "profile"

# A file opened directly in a workspace's root: no workspace is active, and the profile of the
# workspace rooted there is left as it is.
rm -rf "$STATE" && mkdir -p "$STATE/workspaces"
catalog_with ws > "$STATE/workspaces.toml"
printf 'version = 1\nspell_words = ["zorblax"]\n\n[[breakpoints]]\nline = 3\n\n[breakpoints.path]\nutf8 = "%s/README.md"\n' "$WS" > "$STATE/workspaces/ws.toml"
cp "$STATE/workspaces/ws.toml" "$E2E_ROOT/saved"
e2e_tmux new-session -d -s e2e -x 100 -y 30 -c "$WS" \
  "env HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' XDG_STATE_HOME='$XDG_STATE_HOME' XDG_DATA_HOME='$XDG_DATA_HOME' XDG_CACHE_HOME='$XDG_CACHE_HOME' TERM=xterm-256color '$NEMBRA_BIN' README.md; echo \"[exit \$?]\"; sleep 30"
e2e_wait_for "# readme"
quit
kept "$STATE/workspaces/ws.toml" "$E2E_ROOT/saved" "profile of the root a file was opened in"

# UI state with one bad value, last positions with one bad entry, syntax overrides with an
# unknown syntax and a personal dictionary with a line that is not UTF-8: all four notices are
# in the log, the status line counts them, the entries that read are used, a `:syntax` or a
# dictionary add is refused, and no byte of any of them changes.
rm -rf "$STATE" && mkdir -p "$STATE/spell"
printf 'log_filter = "verbose"\nrecent_files = ["%s/notes.txt", 7]\n' "$E2E_WORK" > "$STATE/ui_state.toml"
printf '["%s/notes.txt"]\nline = 2\ncol = 0\n\n["/elsewhere"]\nline = "x"\ncol = 0\n' "$E2E_WORK" > "$STATE/last_positions.toml"
printf '[[entries]]\nsyntax = "cobol"\n[entries.filename]\nutf8 = "notes.txt"\n' > "$STATE/syntax_overrides.toml"
printf 'zorblax\n\xff\xfe\n' > "$STATE/spell/global.txt"
for f in ui_state.toml last_positions.toml syntax_overrides.toml spell/global.txt; do cp "$STATE/$f" "$E2E_ROOT/${f//\//_}"; done
e2e_start notes.txt
e2e_wait_for "4 start-up notices, all in the Logs screen" || fail "the status line does not count the notices"
e2e_keys 0  # a key clears the notice from the status line
e2e_wait_for "3:1" || fail "the position that read was not restored"
e2e_ex_command "syntax python"
e2e_wait_for "E: could not remember syntax for notes.txt: $STATE/syntax_o" || fail "a syntax choice over a damaged file was not refused"
e2e_ex_command "spell-add-global"
e2e_wait_for "E: could not save global dictionary: $STATE/spell/global.t" || fail "a dictionary add over a damaged file was not refused"
quit
for f in ui_state.toml last_positions.toml syntax_overrides.toml spell/global.txt; do
  kept "$STATE/$f" "$E2E_ROOT/${f//\//_}" "$f"
done
for text in "[state] could not parse $STATE/ui_state.toml" "[state] could not read 1 of the 2 cursor positions" \
  "[state] syntax override for notes.txt names unknown syntax" "[spell] Could not load global spell dictionary"; do
  grep -qF "$text" "$STATE/nembra.log" || fail "the log lacks [$text]"
done

# What a killed writer left: its temporaries in the state directory and its pending install
# tree are removed at the next start; anything else that looks alike stays. A temporary's writer
# lives while it holds the file locked, whatever process has its id now.
rm -rf "$STATE" && mkdir -p "$STATE/workspaces"
sh -c 'exit 0' & dead=$!; wait "$dead"
TOOLS="$XDG_DATA_HOME/nembra/lsp/tools/some-server"
mkdir -p "$TOOLS/.1.0.pending-$dead-1/node_modules" "$TOOLS/1.0" "$TOOLS/.1.0.pending-$$-2"
printf 'half\n' > "$STATE/.last_positions.toml.nembra-workspaces-$dead-1-0.tmp"
printf 'half\n' > "$STATE/workspaces/.ws.toml.nembra-workspaces-$dead-2-0.tmp"
printf 'live\n' > "$STATE/.ui_state.toml.nembra-workspaces-$$-1-0.tmp"
printf 'reused\n' > "$STATE/.workspaces.toml.nembra-workspaces-$$-2-0.tmp"
printf 'mine\n' > "$STATE/.notes.nembra-workspaces-$dead-x.tmp"
flock "$STATE/.ui_state.toml.nembra-workspaces-$$-1-0.tmp" sleep 30 & holder=$!
sleep 0.3
start_and_quit "alpha" notes.txt
kill "$holder"; wait "$holder" 2>/dev/null
[ ! -e "$STATE/.workspaces.toml.nembra-workspaces-$$-2-0.tmp" ] || fail "an unlocked temporary stayed because its id answers"
[ ! -e "$STATE/.last_positions.toml.nembra-workspaces-$dead-1-0.tmp" ] && [ ! -e "$STATE/workspaces/.ws.toml.nembra-workspaces-$dead-2-0.tmp" ] ||
  fail "a dead writer's state temporaries are still there: $(ls -a "$STATE" "$STATE/workspaces")"
[ ! -e "$TOOLS/.1.0.pending-$dead-1" ] || fail "a dead install's pending tree is still there"
[ -e "$STATE/.ui_state.toml.nembra-workspaces-$$-1-0.tmp" ] && [ -e "$STATE/.notes.nembra-workspaces-$dead-x.tmp" ] &&
  [ -d "$TOOLS/1.0" ] && [ -d "$TOOLS/.1.0.pending-$$-2" ] || fail "something not abandoned was removed: $(ls -a "$STATE" "$TOOLS")"

e2e_stop
