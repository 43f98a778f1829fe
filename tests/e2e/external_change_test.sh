#!/usr/bin/env bash
# Files changed by another program while they are open: a clean buffer reloads, a modified one
# asks (and each answer does what it says), a deleted file asks whether to recreate it.
source "${NEMBRA_E2E_LIB:?}"

cd "$E2E_WORK"
mkdir -p "$XDG_CONFIG_HOME/nembra"
printf '[editor]\nexternal_change_poll_ms = 100\n' > "$XDG_CONFIG_HOME/nembra/config.toml"

# Replaces FILE with new contents in one step, so the editor never sees it half written.
replace() { printf '%s' "$2" > "$1.tmp" && mv "$1.tmp" "$1"; }

# A clean buffer follows the file.
printf 'first version\n' > clean.txt
e2e_start clean.txt
e2e_wait_for "first version"
replace clean.txt $'second version\n'
e2e_wait_for "second version"
e2e_wait_for "Reloaded file changed outside nembra"
e2e_end_session

# An editor that has stood idle long enough to wait for keys without a timeout still follows
# the file, before and after it saved it, and still asks about a modified buffer.
printf 'first version\n' > idle.txt
e2e_start idle.txt
e2e_wait_for "first version"
sleep 3
replace idle.txt $'changed while idle\n'
e2e_wait_for "changed while idle"
e2e_keys 0
e2e_insert_text "saved "
e2e_ex_command w
e2e_wait_for "Buffer written"
sleep 3
replace idle.txt $'changed after the save\n'
e2e_wait_for "changed after the save"
e2e_keys 0
e2e_insert_text "mine "
sleep 3
replace idle.txt $'theirs while idle\n'
e2e_wait_for "File changed on disk"
e2e_end_session

# A modified buffer asks; KEY answers; CHECK runs afterwards.
conflict() {
  printf 'original\n' > edited.txt
  e2e_start edited.txt
  e2e_wait_for original || return
  # At the line's start: the last session's cursor was remembered when its terminal closed.
  e2e_keys 0
  e2e_insert_text "mine " || return
  e2e_wait_for "mine original" || return
  replace edited.txt $'theirs\n'
  e2e_wait_for "File changed on disk" || return
  e2e_wait_for "Load disk / discard edits" || return
  e2e_answer "$1"
}

conflict o
e2e_wait_for "Buffer written"
e2e_expect_file edited.txt $'mine original\n'
e2e_end_session

conflict l
e2e_wait_for "Loaded disk contents; discarded editor changes"
e2e_wait_for theirs
e2e_expect_file edited.txt $'theirs\n'
e2e_end_session

conflict Escape
sleep 0.5
if e2e_screen | grep -qF "File changed on disk"; then echo "FAIL: the question stayed after Esc"; E2E_FAILED=1; fi
e2e_screen | grep -qF "mine original" || { echo "FAIL: Esc lost the editor contents"; E2E_FAILED=1; }
e2e_expect_file edited.txt $'theirs\n'
e2e_end_session

# The question comes while the user goes on moving about at an ordinary pace: no key answers it
# until the typing pauses, so the o that follows the j and k never overwrites the other
# program's text.
printf 'original\nsecond\n' > typed.txt
e2e_start typed.txt
e2e_wait_for original
e2e_keys 0
e2e_insert_text "mine "
e2e_wait_for "mine original"
replace typed.txt $'theirs\n'
for i in $(seq 20); do
  if [ $((i % 2)) = 1 ]; then e2e_keys j; else e2e_keys k; fi
  sleep 0.15
done
e2e_wait_for "File changed on disk"
e2e_keys o
sleep 0.5
e2e_expect_file typed.txt $'theirs\n'
e2e_screen | grep -qF "File changed on disk" || { echo "FAIL: the o typed on answered the question"; E2E_FAILED=1; }
e2e_answer Escape
e2e_wait_still
e2e_screen | grep -qF "File changed on disk" && { echo "FAIL: the question stayed after a pause and Esc"; E2E_FAILED=1; }
e2e_expect_file typed.txt $'theirs\n'
e2e_end_session

# A deleted file asks; o writes it again.
printf 'keep me\n' > doomed.txt
e2e_start doomed.txt
e2e_wait_for "keep me"
rm doomed.txt
e2e_wait_for "File deleted on disk"
e2e_wait_for "was deleted outside nembra"
e2e_answer o
e2e_wait_for "Buffer written"
e2e_expect_file doomed.txt $'keep me\n'
e2e_stop
