#!/usr/bin/env bash
# Saving from the editor: ":w" writes exactly the buffer's bytes, line endings and a missing
# final newline as they were loaded, keeping the file's mode and hard links; a file replaced
# since it was loaded is not overwritten.
source "${NEMBRA_E2E_LIB:?}"


# Opens FILE, types TEXT at the start in Insert mode and writes with ":w".
edit_and_write() {
  e2e_start "$1"
  e2e_wait_for "$2" || return
  e2e_insert_text "$3" || return
  e2e_ex_command w
  e2e_wait_for "Buffer written"
  e2e_end_session
}

cd "$E2E_WORK"
printf 'one\ntwo\n' > lf.txt
chmod 640 lf.txt
edit_and_write lf.txt one "new "
e2e_expect_file lf.txt $'new one\ntwo\n'
[ "$(stat -c %a lf.txt)" = 640 ] || { echo "FAIL: lf.txt lost its mode"; E2E_FAILED=1; }

# A file with a second name is written through both.
printf 'one\n' > linked.txt && ln linked.txt alias.txt
edit_and_write linked.txt one "new "
e2e_expect_file alias.txt $'new one\n'

printf 'one\r\ntwo\r\n' > crlf.txt
edit_and_write crlf.txt one "new "
e2e_expect_file crlf.txt $'new one\r\ntwo\r\n'

printf 'one\ntwo' > bare.txt
edit_and_write bare.txt one "new "
e2e_expect_file bare.txt $'new one\ntwo'

# A file that does not exist yet is created by the first save.
edit_and_write fresh.txt "" "created"
e2e_expect_file fresh.txt 'created'

# Saves leave no temporary file behind.
leftover=$(ls -A | grep '\.tmp$')
[ -z "$leftover" ] || { echo "FAIL: temporary files left: $leftover"; E2E_FAILED=1; }

# ":wq" on the only window ends the editor once the file is written.
printf 'last\n' > quit.txt
e2e_start quit.txt
e2e_wait_for last
e2e_insert_text "the "
e2e_ex_command wq
e2e_wait_for "[exit 0]"
e2e_expect_file quit.txt $'the last\n'
e2e_end_session

# Without polling only the save itself can see that another program replaced the file.
mkdir -p "$XDG_CONFIG_HOME/nembra"
printf '[editor]\nexternal_change_poll_ms = 0\n' > "$XDG_CONFIG_HOME/nembra/config.toml"
printf 'mine\n' > replaced.txt
e2e_start replaced.txt
e2e_wait_for mine
printf 'theirs\n' > replacement.tmp && mv replacement.tmp replaced.txt
e2e_insert_text "edit "
e2e_ex_command w
e2e_wait_for "Save blocked: file changed on disk"
e2e_wait_for "File changed on disk"
e2e_expect_file replaced.txt $'theirs\n'
# Overwriting is the user's explicit answer.
e2e_answer o
e2e_wait_for "Buffer written"
e2e_expect_file replaced.txt $'edit mine\n'
e2e_stop
