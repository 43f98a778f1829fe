#!/usr/bin/env bash
# The interactive editor end to end: showing a file, typing in Insert mode, the cursor shape
# per mode, redrawing on resize, the unsaved-changes question on Ctrl-C and a clean :q!.
source "${NEMBRA_E2E_LIB:?}"

printf 'first line\nsecond line\n' > "$E2E_WORK/notes.txt"

# Runs nembra under `script` so the bytes it writes to the terminal are kept; the terminal
# modes of that same terminal are recorded before nembra starts and after it ends.
cat > "$E2E_WORK/run.sh" <<'RUN'
stty -a > stty.before
"$NEMBRA_BIN" "$@"
code=$?
stty -a > stty.after
echo "[exit $code]"
RUN
start_recorded() {
  e2e_tmux new-session -d -s e2e -x 100 -y 30 -c "$E2E_WORK" \
    "env HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' XDG_STATE_HOME='$XDG_STATE_HOME' XDG_DATA_HOME='$XDG_DATA_HOME' XDG_CACHE_HOME='$XDG_CACHE_HOME' TERM=xterm-256color NEMBRA_BIN='$NEMBRA_BIN' \
     script -q -f -c 'sh run.sh $*' bytes.log; sleep 30"
  e2e_tmux set-option -g extended-keys on >/dev/null
  e2e_tmux set-option -g escape-time 0 >/dev/null
}

# Waits up to 5 s for the recorded output to contain the bytes (a printf format).
wait_for_bytes() {
  local pattern i
  pattern=$(printf "$1")
  for i in $(seq 50); do
    grep -qaF -- "$pattern" "$E2E_WORK/bytes.log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "FAIL: output never held $1"; E2E_FAILED=1; return 1
}

bytes_count() { grep -aoF -- "$(printf "$1")" "$E2E_WORK/bytes.log" | wc -l; }

start_recorded notes.txt
e2e_wait_for "second line"
e2e_wait_for "NORMAL"

# Insert mode: the text appears and the cursor becomes a bar; Esc brings the block back.
blocks_before=$(bytes_count '\033[2 q')
e2e_keys j i 'NEW ' 
e2e_wait_for "INSERT"
wait_for_bytes '\033[6 q'
e2e_keys Escape
e2e_wait_for "NEW second line"
e2e_wait_for "NORMAL"
for i in $(seq 50); do [ "$(bytes_count '\033[2 q')" -gt "$blocks_before" ] && break; sleep 0.1; done
[ "$(bytes_count '\033[2 q')" -gt "$blocks_before" ] || { echo "FAIL: no block cursor after Esc"; E2E_FAILED=1; }

# A resized window is drawn at its new size: the status line moves to the new last row.
e2e_resize 70 12
for i in $(seq 50); do e2e_screen | sed -n 12p | grep -q NORMAL && break; sleep 0.1; done
e2e_screen | sed -n 12p | grep -q NORMAL || { echo "FAIL: no redraw after resize:"; e2e_screen; E2E_FAILED=1; }

# Ctrl-C on the modified buffer asks; Esc keeps editing, d discards and quits.
e2e_keys C-c
e2e_wait_for "Unsaved changes"
e2e_wait_for "notes.txt\" has unsaved changes"
e2e_keys Escape
for i in $(seq 50); do e2e_screen | grep -q "Unsaved changes" || break; sleep 0.1; done
e2e_screen | grep -q "Unsaved changes" && { echo "FAIL: Esc did not cancel"; E2E_FAILED=1; }
e2e_keys C-c
e2e_wait_for "Discard & quit"
e2e_keys d
e2e_wait_for "[exit 0]"
e2e_expect_file "$E2E_WORK/notes.txt" $'first line\nsecond line\n'
e2e_end_session

# :q! leaves at once with exit code 0 and the terminal modes as they were.
rm -f "$E2E_WORK/bytes.log" "$E2E_WORK"/stty.*
start_recorded notes.txt
e2e_wait_for "first line"
e2e_keys i 'x'
e2e_wait_for "INSERT"
e2e_keys Escape
e2e_wait_for "NORMAL"
e2e_keys : q !
e2e_wait_for ":q!"
e2e_keys Enter
e2e_wait_for "[exit 0]"
for i in $(seq 50); do [ -s "$E2E_WORK/stty.after" ] && break; sleep 0.1; done
if ! cmp -s "$E2E_WORK/stty.before" "$E2E_WORK/stty.after"; then
  echo "FAIL: terminal modes changed:"; diff "$E2E_WORK/stty.before" "$E2E_WORK/stty.after"; E2E_FAILED=1
fi
e2e_expect_file "$E2E_WORK/notes.txt" $'first line\nsecond line\n'

# --goto puts the cursor on the first non-blank of that line; a missing file opens empty.
e2e_end_session
rm -f "$E2E_WORK/bytes.log" "$E2E_WORK"/stty.*
printf 'one\n   two\nthree\n' > "$E2E_WORK/goto.txt"
start_recorded --goto 2 goto.txt
e2e_wait_for " 2:4 "
e2e_keys : q Enter
e2e_wait_for "[exit 0]"
e2e_end_session
start_recorded new.txt
e2e_wait_for "new.txt"
e2e_keys : q Enter
e2e_wait_for "[exit 0]"
[ -e "$E2E_WORK/new.txt" ] && { echo "FAIL: quitting created new.txt"; E2E_FAILED=1; }

# A file that cannot be opened stops start-up with code 1 and the reason.
e2e_end_session
mkdir -p "$E2E_WORK/locked" && printf 'x' > "$E2E_WORK/locked/f.txt" && chmod 000 "$E2E_WORK/locked/f.txt"
out=$("$NEMBRA_BIN" "$E2E_WORK/locked/f.txt" 2>&1 </dev/null); code=$?
chmod 644 "$E2E_WORK/locked/f.txt"
if [ "$code" != 1 ] || [[ "$out" != "nembra: could not open $E2E_WORK/locked/f.txt: "* ]]; then
  if [ "$(id -u)" != 0 ]; then echo "FAIL: unreadable operand gave code $code [$out]"; E2E_FAILED=1; fi
fi

e2e_stop
