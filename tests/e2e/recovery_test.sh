#!/usr/bin/env bash
# The editor ended without the user: SIGTERM, SIGHUP and a closed terminal keep the text of a
# modified buffer in a private recovery file and the state as a quit does, a fatal signal keeps
# the text; none touches the file itself, and the next start says where the text is.
source "${NEMBRA_E2E_LIB:?}"
ulimit -c 0  # the fatal signals below would leave core files
# Wide enough for the notice with its two temporary paths.
export E2E_COLS=250
cd "$E2E_WORK"
state="$XDG_STATE_HOME/nembra"
recovery="$state/recovery"

wait_gone() {  # pid
  local i
  for i in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  echo "FAIL: the editor (pid $1) is still running"; E2E_FAILED=1
}
mode_of() { stat -c %a "$1"; }
# The one copy in the recovery folder holds TEXT, privately; the file and, unless told "no state",
# the state are checked.
expect_kept() {  # how, text [no state]
  local copies
  copies=$(find "$recovery" -maxdepth 1 -type f ! -name '.*')
  if [ "$(printf '%s\n' "$copies" | grep -c .)" != 1 ]; then
    echo "FAIL ($1): expected one recovery file, found [$copies]"; E2E_FAILED=1; return
  fi
  e2e_expect_file "$copies" "$2"
  [ "$(mode_of "$recovery")" = 700 ] || { echo "FAIL ($1): recovery folder mode $(mode_of "$recovery")"; E2E_FAILED=1; }
  [ "$(mode_of "$copies")" = 600 ] || { echo "FAIL ($1): recovery file mode $(mode_of "$copies")"; E2E_FAILED=1; }
  e2e_expect_file notes.txt $'one\ntwo\n'
  [ "${3:-}" = "no state" ] && return
  # The last position of the file (line 2) and the UI state were written as at a quit.
  grep -q 'notes.txt' "$state/last_positions.toml" 2>/dev/null ||
    { echo "FAIL ($1): no last position saved"; E2E_FAILED=1; }
  [ -f "$state/ui_state.toml" ] || { echo "FAIL ($1): no UI state saved"; E2E_FAILED=1; }
}
# Opens notes.txt and changes its second line without saving; prints the editor's pid.
edit_notes() {
  printf 'one\ntwo\n' > notes.txt
  rm -rf "$recovery" "$state/last_positions.toml" "$state/ui_state.toml"
  e2e_start notes.txt
  e2e_wait_for "one" || return
  e2e_keys j A " more" Escape
  e2e_wait_for "two more" || return
  e2e_wait_for "NORMAL"
}

for signal in TERM HUP; do
  edit_notes
  pid=$(e2e_pane_children)
  kill -"$signal" "$pid"
  wait_gone "$pid"
  # Ended the way the signal ends a program.
  e2e_wait_for "[exit $((128 + $(kill -l "$signal")))]"
  expect_kept "SIG$signal" $'one\ntwo more\n'
  copy=$(find "$recovery" -maxdepth 1 -type f ! -name '.*')
  e2e_end_session
done

# The next start names the file and where its text is, until the copy is deleted.
e2e_start notes.txt
e2e_wait_for "Recovered unsaved text: $E2E_WORK/notes.txt in $copy; each copy stays until you delete it"
e2e_end_session
rm "$copy"
e2e_start notes.txt
e2e_wait_for "one"
e2e_screen | grep -q "Recovered" && { echo "FAIL: a deleted copy is still announced"; E2E_FAILED=1; }
e2e_end_session

# A fatal signal ends the editor at once, as the signal does, with the terminal restored; the
# text of the last turn is kept and named on standard error, and the next start names it too.
for signal in INT QUIT ABRT SEGV BUS; do
  failed_before=$E2E_FAILED
  E2E_FAILED=0
  edit_notes
  pid=$(e2e_pane_children)
  kill -"$signal" "$pid"
  wait_gone "$pid"
  e2e_wait_for "[exit $((128 + $(kill -l "$signal")))]"
  expect_kept "SIG$signal" $'one\ntwo more\n' "no state"
  copy=$(find "$recovery" -maxdepth 1 -type f ! -name '.*')
  e2e_wait_for "nembra: unsaved text of $E2E_WORK/notes.txt kept in $copy"
  e2e_end_session
  e2e_start notes.txt
  e2e_wait_for "Recovered unsaved text: $E2E_WORK/notes.txt in $copy; each copy stays until you delete it"
  e2e_end_session
  [ "$E2E_FAILED" = 0 ] && echo "SIG$signal: the text kept whole, named as the editor ended and at the next start"
  E2E_FAILED=$((failed_before | E2E_FAILED))
done

# Closing the terminal with the editor in it.
edit_notes
pid=$(e2e_pane_children)
e2e_close_terminal
wait_gone "$pid"
expect_kept "closed terminal" $'one\ntwo more\n'

e2e_stop
