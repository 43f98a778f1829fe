#!/usr/bin/env bash
# What survives a restart, in a private state directory: the cursor line of a file, a `:syntax`
# choice for a file name, the Markdown renderer's choice; and damaged or unwritable state that
# never stops the editor, blocks it or costs the user's text.
source "${NEMBRA_E2E_LIB:?}"

cd "$E2E_WORK"
STATE="$XDG_STATE_HOME/nembra"
seq 1 400 | sed 's/^/entry /' > big.txt
printf 'def f():\n    return "x"\n' > Makefile.inc
printf '# Title\n\nSome text.\n' > notes.md

restart() {  # args: what to open
  e2e_keys ':q' Enter
  e2e_wait_for "[exit 0]"
  e2e_end_session
  e2e_start "$@"
}

# The foreground colour set right before TOKEN, or nothing.
colour_before() {
  e2e_screen_colors | grep -aoE $'\e\\[38;5;[0-9]+m'"$1" | head -1 | grep -oE '38;5;[0-9]+'
}

# The cursor line of a file.
e2e_start big.txt
e2e_wait_for "entry 1"
e2e_keys 300G
e2e_wait_for "300:1"
restart big.txt
e2e_wait_for "300:1"
e2e_screen | grep -qF "entry 300" || { echo "FAIL: line 300 is not shown after the restart"; e2e_screen; E2E_FAILED=1; }
grep -qF "\"$E2E_WORK/big.txt\"" "$STATE/ui_state.toml" || { echo "FAIL: big.txt is not among the recent files"; E2E_FAILED=1; }

# A syntax chosen for a file name.
restart Makefile.inc
e2e_wait_for "return"
sleep 0.5  # long enough for colours to arrive, were there any
[ -z "$(colour_before def)" ] || { echo "FAIL: Makefile.inc is coloured before any choice"; E2E_FAILED=1; }
e2e_ex_command "syntax python"
e2e_wait_for "Syntax set to Python for Makefile.inc"
grep -qF 'syntax = "python"' "$STATE/syntax_overrides.toml" && grep -qF 'utf8 = "Makefile.inc"' "$STATE/syntax_overrides.toml" ||
  { echo "FAIL: syntax_overrides.toml lacks the entry:"; cat "$STATE/syntax_overrides.toml"; E2E_FAILED=1; }
restart Makefile.inc
e2e_wait_for "return"
for i in $(seq 50); do [ -n "$(colour_before def)" ] && break; sleep 0.1; done
[ -n "$(colour_before def)" ] || { echo "FAIL: Makefile.inc has no Python colours after the restart"; e2e_screen_colors | cat -v | head -3; E2E_FAILED=1; }

# The Markdown renderer's choice.
restart notes.md
e2e_wait_for "Title"
e2e_keys Space t m
e2e_wait_for "Markdown renderer: Enabled"
restart notes.md
e2e_wait_for "Title"
e2e_keys Space t m
e2e_wait_for "Markdown renderer: Disabled"
e2e_keys ':q' Enter
e2e_wait_for "[exit 0]"
e2e_end_session

# Damaged state files: the editor starts, warns about each and still saves the user's text. A
# file that could not be read is never written: the directory, the FIFO and the syntax
# overrides are all as they were after the quit.
rm -rf "$STATE" && mkdir -p "$STATE/ui_state.toml/inside"
mkfifo "$STATE/last_positions.toml"
head -c 2097152 /dev/urandom > "$STATE/syntax_overrides.toml"
cp "$STATE/syntax_overrides.toml" "$E2E_ROOT/garbage"
e2e_start big.txt "2>$E2E_ROOT/stderr"
e2e_wait_for "entry 1"
e2e_insert_text "kept "
e2e_ex_command w
e2e_wait_for "written"
e2e_keys ':q' Enter
e2e_wait_for "[exit 0]"
e2e_end_session
head -1 big.txt | grep -qF "kept entry 1" || { echo "FAIL: the edit was not saved"; E2E_FAILED=1; }
grep -qF "nembra: syntax override state at $STATE/syntax_overrides.toml exceeds the 64 KiB limit" "$E2E_ROOT/stderr" ||
  { echo "FAIL: no warning about the oversized syntax overrides:"; cat "$E2E_ROOT/stderr"; E2E_FAILED=1; }
[ -d "$STATE/ui_state.toml/inside" ] && cmp -s "$STATE/syntax_overrides.toml" "$E2E_ROOT/garbage" ||
  { echo "FAIL: a damaged state file was changed"; ls -la "$STATE"; E2E_FAILED=1; }
[ -p "$STATE/last_positions.toml" ] || { echo "FAIL: the FIFO in last_positions.toml's place was replaced"; ls -la "$STATE"; E2E_FAILED=1; }

rm -rf "$STATE" && mkdir -p "$STATE"
ln -s "$STATE/nowhere" "$STATE/ui_state.toml"
printf '\xff\xfe["x"]\n' > "$STATE/last_positions.toml"
printf '[[entries]]\nsyntax = "cobol"\n[entries.filename]\nutf8 = "big.txt"\n' > "$STATE/syntax_overrides.toml"
e2e_start big.txt "2>$E2E_ROOT/stderr"
e2e_wait_for "entry 1"
restart big.txt
e2e_wait_for "entry 1"
grep -qF 'nembra: syntax override for big.txt names unknown syntax "cobol"; entry ignored' "$E2E_ROOT/stderr" ||
  { echo "FAIL: no warning about the unknown syntax:"; cat "$E2E_ROOT/stderr"; E2E_FAILED=1; }
e2e_keys ':q' Enter
e2e_wait_for "[exit 0]"
e2e_end_session

# A state directory that cannot be made: the editor starts, says so, and saves the user's text.
printf 'not a directory\n' > "$E2E_ROOT/blocker"
XDG_STATE_HOME="$E2E_ROOT/blocker"
e2e_start big.txt "2>$E2E_ROOT/stderr"
e2e_wait_for "entry 1"
e2e_insert_text "again "
e2e_ex_command "syntax python"
e2e_wait_for "E: could not remember syntax for big.txt: could not create workspace state directory"
e2e_ex_command w
e2e_wait_for "written"
e2e_keys ':q' Enter
e2e_wait_for "[exit 0]"
head -1 big.txt | grep -qF "again kept entry 1" || { echo "FAIL: the edit was not saved"; E2E_FAILED=1; }

e2e_stop
