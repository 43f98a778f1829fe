#!/usr/bin/env bash
# Workspaces in a private state directory: two workspaces added in the Workspaces view on two
# real trees, files and splits opened in each, switching back and forth (windows, files,
# cursors, the layout and the breakpoints come back, unsaved text survives), a restart in one
# root, renaming and removing in the view; then a damaged or unwritable profile during a switch,
# which leaves the running session as it was, and kill -9 in the middle of a switch's save.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

STATE="$XDG_STATE_HOME/nembra"
A="$E2E_WORK/alpha" B="$E2E_WORK/beta"
mkdir -p "$A" "$B"
for i in $(seq 1 40); do echo "alpha one $i"; done > "$A/one.txt"
for i in $(seq 1 40); do echo "alpha two $i"; done > "$A/two.txt"
for i in $(seq 1 40); do echo "beta file $i"; done > "$B/b.txt"

keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.15; done; }
fail() { echo "FAIL: $*"; e2e_screen; E2E_FAILED=1; }
# Starts nembra in a directory of the work tree (no operand: the directory is the target).
start_in() {
  e2e_tmux new-session -d -s e2e -x 100 -y 30 -c "$1" \
    "env HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' XDG_STATE_HOME='$XDG_STATE_HOME' XDG_DATA_HOME='$XDG_DATA_HOME' XDG_CACHE_HOME='$XDG_CACHE_HOME' TERM=xterm-256color '$NEMBRA_BIN' 2>'$E2E_ROOT/stderr'; echo \"[exit \$?]\"; sleep 30"
  e2e_tmux set-option -g extended-keys on >/dev/null
  e2e_tmux set-option -g escape-time 0 >/dev/null
}
quit() {
  keys C-c
  e2e_wait_for "[exit 0]"
  e2e_end_session
}
# Opens the Workspaces view from the editor.
workspaces_view() {
  keys Space e
  e2e_wait_for "Commander"
  keys 3
  e2e_wait_for "current root:"
}
# Whether a line starting with the text has a breakpoint ("?" before its number: not verified).
marked() { e2e_screen | grep -qE "\\? +[0-9]+ $1"; }
# Activates a workspace by its row: beta was added first, alpha second.
activate() {
  keys Home
  [ "$1" = alpha ] && keys j
  keys Enter
}

# The first workspace, added on its own root.
start_in "$B"
e2e_wait_for "Commander"
keys 3
e2e_wait_for "(no workspaces yet — press a to add the current root)"
keys a
e2e_wait_for "Added workspace: beta"
e2e_wait_for "beta — $B"
for i in $(seq 50); do grep -qF 'id = "beta"' "$STATE/workspaces.toml" 2>/dev/null && break; sleep 0.1; done
grep -qF 'id = "beta"' "$STATE/workspaces.toml" || fail "the catalog was not saved"
quit

# The second one, from the Commander's w on the focused directory.
start_in "$A"
e2e_wait_for "current root:"  # the tab the last run left open
keys 1
e2e_wait_for "one.txt"
keys w
e2e_wait_for "Added workspace: alpha"
for i in $(seq 50); do grep -qF 'id = "alpha"' "$STATE/workspaces.toml" 2>/dev/null && break; sleep 0.1; done
keys Escape
e2e_wait_for "NORMAL"
keys : v s p Space o n e . t x t Enter
e2e_wait_for "alpha one 1"
keys : s p Space t w o . t x t Enter
e2e_wait_for "alpha two 1"
keys 1 2 G
e2e_wait_for "12:1"
e2e_insert_text "UNSAVED "
workspaces_view
activate beta
e2e_wait_for "Activated workspace: $B"
keys Escape
e2e_wait_for "NORMAL"
e2e_screen | grep -qF "alpha" && fail "alpha's windows are still shown in beta"
keys : v s p Space b . t x t Enter
e2e_wait_for "beta file 1"
keys 7 G
e2e_wait_for "7:1"
# A breakpoint in beta (an unverified one is marked "?" in the gutter).
keys F9
for i in $(seq 50); do marked "beta file 7" && break; sleep 0.1; done
marked "beta file 7" || fail "the breakpoint is not marked"

# Back to alpha: both files, the split, the cursor and the unsaved text.
workspaces_view
activate alpha
e2e_wait_for "Activated workspace: $A"
keys Escape
e2e_wait_for "NORMAL"
e2e_wait_for "12:"
e2e_screen | grep -qF "alpha one 1" || fail "one.txt is not shown after switching back"
e2e_screen | grep -qF "UNSAVED alpha two 12" || fail "the unsaved edit did not come back"
e2e_screen | grep -qF "beta file" && fail "beta's window is shown in alpha"
marked "" && fail "beta's breakpoint is marked in alpha"
[ "$(e2e_screen | grep -c '────')" -ge 1 ] || fail "the horizontal split did not come back"
# And beta again: its window and cursor.
workspaces_view
activate beta
e2e_wait_for "Activated workspace: $B"
keys Escape
e2e_wait_for "7:1"
e2e_screen | grep -qF "beta file 7" || fail "beta's file is not shown"
marked "beta file 7" || fail "beta's breakpoint did not come back"
# Quitting asks about the unsaved buffer of the other workspace; the answer keeps it.
keys C-c
e2e_wait_for "two.txt"
e2e_screen | grep -qiE "unsaved|save" || fail "quitting did not ask about two.txt"
keys Escape
workspaces_view
activate alpha
e2e_wait_for "Activated workspace: $A"
keys Escape
e2e_wait_for "12:"
# A breakpoint in alpha, to be restored at start-up.
keys F9
for i in $(seq 50); do marked "UNSAVED alpha two 12" && break; sleep 0.1; done
e2e_ex_command w
e2e_wait_for "written"
quit
grep -qF "UNSAVED alpha two 12" "$A/two.txt" || { echo "FAIL: the edit was not saved"; E2E_FAILED=1; }

# A restart in alpha's root restores its session, in Normal mode on its windows.
start_in "$A"
e2e_wait_for "UNSAVED alpha two 12"
e2e_wait_for "NORMAL"
e2e_screen | grep -qF "current root:" && fail "the explorer opened over the restored windows"
e2e_screen | grep -qF "alpha one 1" || fail "one.txt was not restored at start-up"
marked "UNSAVED alpha two 12" || fail "alpha's breakpoint was not restored at start-up"
e2e_wait_for "12:"

# A corrupt target profile: an error, and nothing of the running session changes.
cp "$STATE/workspaces/beta.toml" "$E2E_ROOT/beta.good"
printf 'version = [[[ garbage\n' > "$STATE/workspaces/beta.toml"
workspaces_view
activate beta
e2e_wait_for "E: could not load workspace profile:"
keys Escape
e2e_wait_for "12:"
e2e_screen | grep -qF "alpha one 1" || fail "the session changed after a failed switch"
grep -qF 'active_workspace_id = "alpha"' "$STATE/workspaces.toml" || fail "a failed switch changed the active workspace"
# A profile that cannot be read (a directory in its place).
rm "$STATE/workspaces/beta.toml" && mkdir "$STATE/workspaces/beta.toml"
workspaces_view
activate beta
e2e_wait_for "E: could not load workspace profile:"
keys Escape
e2e_wait_for "12:"
rmdir "$STATE/workspaces/beta.toml" && cp "$E2E_ROOT/beta.good" "$STATE/workspaces/beta.toml"
# A state directory that cannot be written: the leaving profile cannot be saved.
cp "$STATE/workspaces/alpha.toml" "$E2E_ROOT/alpha.good"
mv "$STATE/workspaces" "$E2E_ROOT/workspaces.saved" && printf 'not a directory\n' > "$STATE/workspaces"
workspaces_view
activate beta
e2e_wait_for "E: could not save workspace profile:"
keys Escape
e2e_wait_for "12:"
rm "$STATE/workspaces" && mv "$E2E_ROOT/workspaces.saved" "$STATE/workspaces"
cmp -s "$STATE/workspaces/alpha.toml" "$E2E_ROOT/alpha.good" || fail "a failed save changed alpha's profile"

# Rename and remove in the view.
workspaces_view
activate beta
e2e_wait_for "Activated workspace: $B"
keys 3
e2e_wait_for "current root: $B"
keys Home r X Enter
e2e_wait_for "Renamed workspace to "
for i in $(seq 50); do grep -qE 'name = "(alpha|beta)X"' "$STATE/workspaces.toml" && break; sleep 0.1; done
grep -qE 'name = "(alpha|beta)X"' "$STATE/workspaces.toml" || fail "the new name was not saved"
keys Home d
e2e_wait_for "Remove workspace"
keys d
e2e_wait_for "Removed workspace: "
for i in $(seq 50); do [ "$(grep -c '^id = ' "$STATE/workspaces.toml")" = 1 ] && break; sleep 0.1; done
[ "$(grep -c '^id = ' "$STATE/workspaces.toml")" = 1 ] || fail "the removed workspace is still in the catalog"
# The profile goes after the catalog is written.
for i in $(seq 50); do [ "$(ls "$STATE/workspaces" | wc -l)" = 1 ] && break; sleep 0.1; done
[ "$(ls "$STATE/workspaces" | wc -l)" = 1 ] || { echo "FAIL: the removed profile is still there: $(ls "$STATE/workspaces")"; E2E_FAILED=1; }
quit

# kill -9 while a switch saves: each profile is always a whole file, the old or the new.
rm -rf "$STATE" "$A"/* && for i in $(seq 1 3000); do echo "alpha line $i with some text to make it long"; done > "$A/one.txt"
mkdir -p "$STATE"
cat > "$STATE/workspaces.toml" <<TOML
version = 1
active_workspace_id = "alpha"
workspaces = [{ id = "alpha", name = "alpha", root = { utf8 = "$A" } }, { id = "beta", name = "beta", root = { utf8 = "$B" } }]
TOML
for round in 1 2 3 4 5; do
  start_in "$A"
  # An earlier round's switch may have saved alpha's windows: then there is no explorer to close.
  for i in $(seq 50); do e2e_screen | grep -qE "Commander|NORMAL" && break; sleep 0.1; done
  e2e_screen | grep -qF "Commander" && keys Escape
  e2e_wait_for "NORMAL"
  keys : v s p Space o n e . t x t Enter
  # The new window has the focus at the file's start; the layout an earlier round saved can
  # leave it too narrow to show a line's words.
  for i in $(seq 50); do e2e_screen | grep -qE "one\.txt +1:1 " && break; sleep 0.1; done
  keys "${round}0" G
  workspaces_view
  keys Home j Enter
  sleep "0.0$round"
  pid=$(ps --ppid "$(e2e_tmux display -p -t e2e '#{pane_pid}')" -o pid= | head -1)
  [ -n "$pid" ] && kill -9 $pid
  e2e_end_session
  for f in "$STATE"/workspaces/*.toml "$STATE/workspaces.toml"; do
    [ -e "$f" ] || continue
    python3 -c 'import sys, tomllib; tomllib.load(open(sys.argv[1], "rb"))' "$f" ||
      { echo "FAIL: $f is not a whole file after kill -9 (round $round)"; cat "$f" | head -5; E2E_FAILED=1; }
  done
  ls -a "$STATE/workspaces" 2>/dev/null | grep -F '.tmp' && echo "note: a temporary file was left by the killed process"
  sed -i 's/active_workspace_id = "beta"/active_workspace_id = "alpha"/' "$STATE/workspaces.toml"
done

e2e_stop
