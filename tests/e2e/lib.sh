# Helpers for end-to-end tests: the real nembra in a private tmux server with its own HOME.
# Source it, then: e2e_start [args...]; e2e_keys ...; e2e_wait_for TEXT; e2e_screen; e2e_stop.
set -u

: "${NEMBRA_BIN:?NEMBRA_BIN must name the nembra binary}"
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }

E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/nembra-e2e.XXXXXX")
E2E_SOCKET="$E2E_ROOT/tmux.sock"
export HOME="$E2E_ROOT/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_STATE_HOME="$HOME/.local/state"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
E2E_WORK="$E2E_ROOT/work"
mkdir -p "$E2E_WORK"
E2E_FAILED=0

e2e_tmux() { tmux -S "$E2E_SOCKET" -f /dev/null "$@"; }

# Starts nembra in a detached 100x30 session inside $E2E_WORK; the pane stays after exit so the
# exit status can be read.
e2e_start() {
  local cols=${E2E_COLS:-100} rows=${E2E_ROWS:-30}
  e2e_tmux new-session -d -s e2e -x "$cols" -y "$rows" -c "$E2E_WORK" \
    "env HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' XDG_STATE_HOME='$XDG_STATE_HOME' XDG_DATA_HOME='$XDG_DATA_HOME' XDG_CACHE_HOME='$XDG_CACHE_HOME' TERM=xterm-256color '$NEMBRA_BIN' $*; echo \"[exit \$?]\"; sleep 30"
  e2e_tmux set-option -g extended-keys on >/dev/null
  e2e_tmux set-option -g escape-time 0 >/dev/null
}

# For tests about something else: the servers of the named languages (configuration keys) are
# a stand-in that never answers, so whether a real one is installed changes nothing on screen.
e2e_quiet_language_servers() {
  local key
  mkdir -p "$XDG_CONFIG_HOME/nembra"
  for key in "$@"; do
    printf '[lsp.%s]\ncommand = "%s"\nargs = ["silent"]\n' "$key" "${NEMBRA_FAKE_LSP:?}" >> "$XDG_CONFIG_HOME/nembra/config.toml"
  done
}

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
# Keys answering a question that came by itself: it takes keys only after half a second with
# nothing typed since it was drawn, so they wait a little longer than that.
e2e_answer() { sleep 0.8; e2e_keys "$@"; }
e2e_hex() { e2e_tmux send-keys -t e2e -H "$@"; }
e2e_screen() { e2e_tmux capture-pane -p -t e2e; }
e2e_screen_colors() { e2e_tmux capture-pane -p -e -t e2e; }
e2e_resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }

# Waits up to 15 s (or SECONDS) for TEXT to appear on the screen. A wait ends as soon as the text
# shows; the bound is for a loaded machine, where an exit's synced state writes can take seconds.
e2e_wait_for() {
  local text=$1 i
  for i in $(seq $((${2:-15} * 10))); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "FAIL: screen never showed [$text]:"; e2e_screen; E2E_FAILED=1; return 1
}

# Waits up to 15 s (or SECONDS) for TEXT to leave the screen.
e2e_wait_gone() {
  local text=$1 i
  for i in $(seq $((${2:-15} * 10))); do
    e2e_screen | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  echo "FAIL: the screen still shows [$text]:"; e2e_screen; E2E_FAILED=1; return 1
}

# Waits up to 5 s for the screen, colours included, to stay the same for 0.3 s: highlighting
# and the outline arrive a moment after the text they belong to. Busy indicators keep turning
# and are not counted as changes.
e2e_wait_still() {
  local before now i
  before=$(e2e_screen_colors | sed 's/[⠋⠙⠹⠸⠼⠴⠦⠧⠇⠏]/~/g')
  for i in $(seq 17); do
    sleep 0.3
    now=$(e2e_screen_colors | sed 's/[⠋⠙⠹⠸⠼⠴⠦⠧⠇⠏]/~/g')
    [ "$now" = "$before" ] && return 0
    before=$now
  done
  echo "FAIL: the screen never settled:"; e2e_screen; E2E_FAILED=1; return 1
}

# Types TEXT in Insert mode at the cursor and returns to Normal mode.
e2e_insert_text() {
  e2e_keys i
  e2e_wait_for "INSERT" || return
  e2e_keys "$1"
  e2e_wait_for "$1" || return
  e2e_keys Escape
  e2e_wait_for "NORMAL"
}
# Runs an Ex command.
e2e_ex_command() {
  e2e_keys : "$1"
  e2e_wait_for ":$1" || return
  e2e_keys Enter
}

# Makes the current directory a Git repository with a committer, isolated from the user's and
# the system's configuration; skips the test when git is missing.
e2e_git_init() {
  command -v git >/dev/null || { echo "git is not installed: skipped"; exit 77; }
  export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
  git init -q -b main .
  git config user.name Test
  git config user.email test@example.invalid
}

e2e_expect_file() {  # path, expected content (exact bytes via printf %s)
  local got
  got=$(cat "$1" 2>/dev/null; printf x); got=${got%x}
  if [ "$got" != "$2" ]; then
    echo "FAIL: $1 holds [$got], expected [$2]"; E2E_FAILED=1
  fi
}

# The processes the pane's shell started (the editor); none without a session.
e2e_pane_children() {
  local shell
  shell=$(e2e_tmux display-message -p -t e2e '#{pane_pid}' 2>/dev/null) || return 0
  [ -n "$shell" ] && ps -o pid= --ppid "$shell" | tr -d ' '
}
# Closes the terminal: the editor in it keeps its unsaved text and its state, and is waited
# for, so that what it writes is there before the next start reads it.
e2e_close_terminal() {
  local pids pid i
  pids=$(e2e_pane_children)
  e2e_tmux kill-server 2>/dev/null || true
  for pid in $pids; do
    for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
}

# Ends the tmux server and waits until it is gone, so that the next start gets a fresh one
# instead of racing the old server's exit on the same socket.
e2e_end_session() {
  local i
  e2e_close_terminal
  for i in $(seq 50); do e2e_tmux has-session 2>/dev/null || break; sleep 0.1; done
  rm -f "$E2E_SOCKET"
}

e2e_stop() {
  e2e_close_terminal
  rm -rf "$E2E_ROOT"
  exit "$E2E_FAILED"
}
trap 'e2e_tmux kill-server 2>/dev/null || true' EXIT
