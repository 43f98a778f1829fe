#!/usr/bin/env bash
# The configuration dump and the Logs screen as a user meets them: ":config-dump" writes a
# config.toml that Python's TOML reader accepts and asks before replacing it; a bad setting's
# warning shows on the Logs screen, which filters by level and copies the entry.
source "${NEMBRA_E2E_LIB:?}"

# No desktop clipboard: copies go to tmux through OSC 52.
unset WAYLAND_DISPLAY DISPLAY
config="$XDG_CONFIG_HOME/nembra/config.toml"

cd "$E2E_WORK"
e2e_start scratch.txt
e2e_tmux set-option -s set-clipboard on >/dev/null
e2e_wait_for "NORMAL"
e2e_ex_command config-dump
e2e_wait_for "Wrote documented configuration to"
[ -f "$config" ] || { echo "FAIL: no $config"; E2E_FAILED=1; }
if command -v python3 >/dev/null; then
  python3 -c 'import sys, tomllib; tomllib.load(open(sys.argv[1], "rb"))' "$config" ||
    { echo "FAIL: tomllib rejects the dump"; E2E_FAILED=1; }
fi
cp "$config" "$E2E_ROOT/dump.toml"
printf '# mine\n' > "$config"

e2e_ex_command config-dump
e2e_wait_for "Overwrite configuration"
e2e_keys n
e2e_wait_for "Configuration dump cancelled"
e2e_expect_file "$config" $'# mine\n'
e2e_ex_command config-dump
e2e_wait_for "Overwrite configuration"
e2e_keys y
e2e_wait_for "Wrote documented configuration to"
cmp -s "$config" "$E2E_ROOT/dump.toml" || { echo "FAIL: the overwrite did not write the dump"; E2E_FAILED=1; }
[ -z "$(ls -A "$(dirname "$config")" | grep -v '^config.toml$')" ] || { echo "FAIL: files left beside config.toml"; ls -A "$(dirname "$config")"; E2E_FAILED=1; }
e2e_keys : q Enter
e2e_wait_for "[exit 0]"
e2e_end_session

# A second run over a bad setting: its warning is on the first frame's status line and on the
# Logs screen.
printf '[editor]\ntab_width = 99\n' > "$config"
e2e_start scratch.txt
e2e_tmux set-option -s set-clipboard on >/dev/null
e2e_wait_for "invalid editor.tab_width 99 (expected 1..=16); using default 2"
e2e_keys Space m
e2e_wait_for " Logs - "
e2e_wait_for "[config] invalid editor.tab_width 99"
e2e_wait_for "LOGS"
e2e_keys 4
e2e_wait_for "[Error]  Query: /"
for i in $(seq 50); do e2e_screen | grep -qF "invalid editor.tab_width" || break; sleep 0.1; done
e2e_screen | grep -qF "invalid editor.tab_width" && { echo "FAIL: the Error filter shows the warning"; e2e_screen; E2E_FAILED=1; }
e2e_keys 3
e2e_wait_for "WARN  [config] invalid editor.tab_width 99"
e2e_keys y
e2e_wait_for "Copied selected log entry"
for i in $(seq 50); do e2e_tmux show-buffer 2>/dev/null | grep -qF "tab_width 99" && break; sleep 0.1; done
e2e_tmux show-buffer 2>/dev/null | grep -qF "WARN  [config] invalid editor.tab_width 99 (expected 1..=16); using default 2" ||
  { echo "FAIL: the clipboard holds [$(e2e_tmux show-buffer 2>&1)]"; E2E_FAILED=1; }
e2e_keys q
e2e_wait_for "NORMAL"
# The level filter is remembered for the next run.
e2e_keys : q Enter
e2e_wait_for "[exit 0]"
grep -qx 'log_filter = "warn"' "$XDG_STATE_HOME/nembra/ui_state.toml" ||
  { echo "FAIL: ui_state.toml does not remember the filter"; cat "$XDG_STATE_HOME/nembra/ui_state.toml"; E2E_FAILED=1; }

e2e_stop
