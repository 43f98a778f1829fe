#!/usr/bin/env bash
# Spell checking: misspelled prose words in Markdown and misspelled comment words in C++ are
# underlined (strings are not), the review lists them and adds one to the global dictionary,
# ":spell-add-global" adds the word under the cursor, both stay accepted after a restart, and
# an unreadable global dictionary is reported while the editor runs on.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

printf '# Notes\n\nThis is a tset of the speling checker.\n' > "$E2E_WORK/notes.md"
printf '// Thiss coment explains\nconst char* s = "strng";\n' > "$E2E_WORK/code.cpp"
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }
underlined() { e2e_screen_colors | grep -qF $'\e[4m'"$1"; }
# Waits up to 5 s for WORD to be drawn underlined (or, with "not", for it to stay plain).
expect_underline() {
  local i
  for i in $(seq 50); do underlined "$1" && return 0; sleep 0.1; done
  echo "FAIL: [$1] is not underlined:"; e2e_screen_colors | cat -v; E2E_FAILED=1
}
# WORD stays plain: checked once the checker has drawn what it found elsewhere on the screen.
expect_plain() {
  sleep 0.5
  underlined "$1" && { echo "FAIL: [$1] is underlined"; E2E_FAILED=1; }
  return 0
}
# Waits up to 5 s for an underlined WORD to lose its underline.
expect_cleared() {
  local i
  for i in $(seq 50); do underlined "$1" || return 0; sleep 0.1; done
  echo "FAIL: [$1] is still underlined:"; e2e_screen_colors | cat -v; E2E_FAILED=1
}

e2e_start notes.md
e2e_wait_for "NORMAL"
expect_underline "tset"
expect_underline "speling"
expect_plain "Notes"

# The review lists both words; Ctrl-G adds the highlighted one to the global dictionary.
keys Space s s
e2e_wait_for "tset  x1"
e2e_wait_for "speling  x1"
e2e_keys C-g
e2e_wait_gone "tset  x1"
# Esc closes the review before the next key is sent: an Esc read together with a letter is Alt.
keys Escape
e2e_wait_gone "speling  x1"
e2e_wait_for "NORMAL"
expect_cleared "tset"
e2e_expect_file "$XDG_STATE_HOME/nembra/spell/global.txt" $'tset\n'

# The word under the cursor, and a cursor on no word.
keys j j w w w w w w
e2e_ex_command "spell-add-global"
e2e_wait_for 'Added "speling" to the global dictionary'
e2e_ex_command "spell-add-workspace"
e2e_wait_for "E: workspace dictionary requires an active managed workspace"
keys 0 w w w
e2e_ex_command "spell-add-global"
e2e_wait_for "\"tset\" is already in the global dictionary"
keys : q Enter
e2e_wait_for "[exit 0]"
e2e_end_session

# After a restart both words stay accepted, checked once a new misspelling shows the checker ran;
# in code only comments (and names) are checked.
e2e_start notes.md
e2e_wait_for "NORMAL"
e2e_insert_text "wrng "
expect_underline "wrng"
expect_plain "tset"
expect_plain "speling"
keys : q ! Enter
e2e_wait_for "[exit 0]"
e2e_end_session

e2e_start code.cpp
e2e_wait_for "NORMAL"
expect_underline "Thiss"
expect_underline "coment"
expect_plain "strng"
keys : q Enter
e2e_wait_for "[exit 0]"
e2e_end_session

# A global dictionary that is a directory: reported, and the editor runs on.
rm "$XDG_STATE_HOME/nembra/spell/global.txt"
mkdir "$XDG_STATE_HOME/nembra/spell/global.txt"
e2e_start notes.md
e2e_wait_for "Could not load global spell dictionary"
expect_underline "tset"
keys : q Enter
e2e_wait_for "[exit 0]"
e2e_stop
