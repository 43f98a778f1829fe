#!/usr/bin/env bash
# Insert mode as a terminal delivers it. Bracketed pastes: line breaks arrive as CR and the bytes
# need not be UTF-8; the saved file holds the lines in the buffer's own line ending and opens
# again. Ctrl chords the mode does not bind type nothing; Ctrl-Space asks for completion; Esc
# sent together with the keys after it, as tmux sends them, still leaves the mode first.
source "${NEMBRA_E2E_LIB:?}"

cd "$E2E_WORK"
# Pastes the bytes (a printf format) as the terminal would: tmux turns each LF into CR.
paste_bytes() {
  printf "$1" > paste.bin
  e2e_tmux load-buffer -b p paste.bin
  e2e_tmux paste-buffer -p -b p -t e2e
}

printf 'end\n' > lf.txt
e2e_start lf.txt
e2e_wait_for "end"
e2e_keys i
e2e_wait_for "INSERT"
paste_bytes 'one\ntwo\nthree\nfour\nfive\n'
e2e_wait_for "6 end"
e2e_keys Escape
e2e_wait_for "NORMAL"
e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file lf.txt $'one\ntwo\nthree\nfour\nfive\nend\n'
e2e_end_session

printf 'end\r\n' > crlf.txt
e2e_start crlf.txt
e2e_wait_for "end"
e2e_keys i
e2e_wait_for "INSERT"
paste_bytes 'one\ntwo\n'
e2e_wait_for "3 end"
e2e_keys Escape
e2e_wait_for "NORMAL"
e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file crlf.txt $'one\r\ntwo\r\nend\r\n'
e2e_end_session

# Bytes that are not UTF-8 become U+FFFD, so the file written is one the editor opens again.
printf 'end\n' > bytes.txt
e2e_start bytes.txt
e2e_wait_for "end"
e2e_keys i
e2e_wait_for "INSERT"
paste_bytes 'A\300B'
e2e_wait_for "Bend"
e2e_keys Escape
e2e_wait_for "NORMAL"
e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file bytes.txt $'A\xef\xbf\xbdBend\n'
e2e_end_session
e2e_start bytes.txt
e2e_wait_for "Bend"
e2e_screen | grep -q "invalid" && { echo "FAIL: the written file does not open"; e2e_screen; E2E_FAILED=1; }
e2e_end_session

printf 'end\n' > chords.txt
e2e_start chords.txt
e2e_wait_for "end"
e2e_keys i
e2e_wait_for "INSERT"
e2e_keys -l "ab"
for k in C-w C-u C-r '"' C-h; do e2e_keys "$k"; sleep 0.1; done
e2e_keys C-Space
e2e_wait_for "No completion candidates"
e2e_wait_for 'ab"end'
e2e_keys Escape : w Enter
e2e_wait_for "written"
e2e_expect_file chords.txt $'ab"end\n'

e2e_stop
