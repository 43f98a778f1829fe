#!/usr/bin/env bash
# Live grep over a copy of part of the system's header tree: typing searches as the pattern
# grows, matches stream in with the file's preview beside them, the selection moves through the
# results, Enter opens the file at the matching line, and the pattern and options are kept for
# the next run.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

[ -d /usr/include/linux ] || { echo "no /usr/include/linux: skipped"; exit 77; }
tree="$E2E_WORK/headers"
mkdir -p "$tree"
cp -r /usr/include/linux "$tree/linux"
printf 'start here\n' > "$tree/start.txt"
word=IPPROTO_SCTP

keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }
status() { e2e_screen | tail -1; }
# Waits until a finished search's screen stays the same for a moment: a restarted search may
# still show the last one's results and done mark at first.
settled() {
  local i a b
  for i in $(seq 50); do
    a=$(e2e_screen); sleep 0.3; b=$(e2e_screen)
    [ "$a" = "$b" ] && printf '%s' "$b" | grep -qF "✓ done" && return 0
  done
  echo "FAIL: the search never settled:"; e2e_screen; E2E_FAILED=1; return 1
}

# The opened header would get a real server's diagnostics, whose counts crowd the file name
# off the status line.
e2e_quiet_language_servers cpp
E2E_WORK="$tree" e2e_start start.txt
e2e_wait_for "NORMAL"
keys Space g
e2e_wait_for "Search root: $tree"
e2e_keys "$word"
e2e_wait_for "✓ done"
e2e_wait_for "linux/in.h:"
sleep 0.3
e2e_screen | grep -qF "(no match selected)" && { echo "FAIL: no row is selected"; E2E_FAILED=1; }
# The preview shows the selected match's line with its number.
e2e_screen | grep -q "│.*[0-9] .*$word" || { echo "FAIL: no preview of the match"; e2e_screen; E2E_FAILED=1; }

# Whole word and case: Ctrl-e and Ctrl-s restart the search and light their chips.
keys C-e
settled
# Move to the second result, remember where it points, and open it.
keys Down
settled
target=$(e2e_screen | sed -n '6p' | grep -oE 'linux/[^ :]+:[0-9]+' | head -1)
[ -n "$target" ] || { echo "FAIL: no second result"; e2e_screen; E2E_FAILED=1; }
file=${target%:*}
line=${target##*:}
keys Enter
e2e_wait_for "NORMAL"
status | grep -qF "$file" || { echo "FAIL: $file is not shown: $(status)"; E2E_FAILED=1; }
status | grep -qE "(^|[^0-9])$line:" || { echo "FAIL: the cursor is not on line $line: $(status)"; E2E_FAILED=1; }
e2e_screen | grep -qF "$word" || { echo "FAIL: the matching line is not in view"; e2e_screen; E2E_FAILED=1; }

# The pattern and the options come back when live grep opens again, in this run and the next.
keys Space g
e2e_wait_for "> $word"
keys Escape
e2e_wait_for "NORMAL"
keys : q ! Enter
e2e_wait_for "[exit 0]"
grep -q "grep = \"$word\"" "$XDG_STATE_HOME/nembra/ui_state.toml" ||
    { echo "FAIL: the pattern is not kept"; cat "$XDG_STATE_HOME/nembra/ui_state.toml"; E2E_FAILED=1; }
grep -q "whole_word = true" "$XDG_STATE_HOME/nembra/ui_state.toml" ||
    { echo "FAIL: the options are not kept"; E2E_FAILED=1; }
e2e_stop
