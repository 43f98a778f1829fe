#!/usr/bin/env bash
# nembra.exe killed outright (SIGKILL to its Wine process, from the host) at random moments of a
# save and of an explorer copy, a few dozen times each: after every kill the file is whole old
# or whole new, the copy is there whole or not at all, and the next start leaves no
# temporary, staging folder or journal record of the killed run behind. Windows process ids are
# small and come back soon, so a next start often has the killed one's id: only locks tell them
# apart. NEMBRA_KILL_RUNS sets the number of kills of each kind.
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/wine_state.sh"
runs=${NEMBRA_KILL_RUNS:-30}
cd "$E2E_WORK"

fail() { echo "FAIL: $1"; E2E_FAILED=1; }
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.15; done; }
go() { keys /; e2e_keys "$1"; keys Enter; }
# Seconds from now until TEXT shows, read more often than e2e_wait_for does.
time_until() {
  local t0 i
  t0=$(date +%s.%N)
  for i in $(seq 3000); do
    e2e_screen | grep -qF -- "$1" && { echo "$(date +%s.%N) - $t0" | bc; return 0; }
    sleep 0.02
  done
  fail "the screen never showed [$1]"; e2e_screen; echo 1
}
# A moment in [0, limit) seconds, at random.
random_moment() { echo "scale=3; $RANDOM * $1 / 32768" | bc; }
kill_editor() {  # the editor's pid, found before the moment counted
  kill -9 "$1"
  e2e_wait_for "[exit 137]" || e2e_screen
  e2e_end_session
}
# What a killed run may leave for the next start to settle: the program's temporaries, staging
# folders and exchange names (dot names holding "nembra"), and journal records or backups.
leftovers() {
  find "$E2E_WORK" -name '.*nembra*' 2>/dev/null
  find "$wine_journal" -name '*.record' -o -name '*.backup' 2>/dev/null
  # The live editor may keep one record of its file operations.
  [ "$(find "$wine_journal" -name '*.fs-ops' 2>/dev/null | wc -l)" -le 1 ] || find "$wine_journal" -name '*.fs-ops'
}
expect_settled() {  # what was killed
  local i
  for i in $(seq 100); do [ -z "$(leftovers)" ] && return 0; sleep 0.1; done
  fail "the start after $1 left: $(leftovers | tr '\n' ' ')"
}

# --- Saves -----------------------------------------------------------------------------------

# Large enough that writing it takes a while under Wine.
seq -f 'old line %g of the file' 250000 > old.txt
{ printf 'NEW '; cat old.txt; } > new.txt
open_and_save() {  # the moment after Enter at which to kill, or "" to let the save finish
  cp old.txt f.txt
  start_under_wine f.txt
  e2e_wait_for "old line 1 of" 60 || return 1
  e2e_wait_for "NORMAL" || return 1
  [ "$1" = first ] || expect_settled "the save killed in run $1"
  e2e_keys I
  e2e_wait_for "INSERT" || return 1
  e2e_keys "NEW " Escape
  e2e_wait_for "NEW old line 1" || return 1
  e2e_wait_for "NORMAL" || return 1
  e2e_keys : w
  e2e_wait_for ":w" || return 1
}

# An undisturbed save, timed: the kills fall within its length and a little after.
open_and_save first
before=$(stat -c %i f.txt)
e2e_keys Enter
save_length=$(time_until "written")
cmp -s f.txt new.txt || fail "the undisturbed save did not write the new text"
# A save puts a new file at the name (Wine moves nothing over an open file, so the editor lets
# go of the file right before its move): never the same file object after it.
[ "$(stat -c %i f.txt)" != "$before" ] || fail "the save rewrote the file in place"
kill_editor "$(editor_pid)"
echo "an undisturbed save took ${save_length} s"

declare -A outcome=()
for run in $(seq "$runs"); do
  open_and_save "$run" || { fail "run $run could not start a save"; e2e_end_session; continue; }
  moment=$(random_moment "$(echo "$save_length * 1.2 + 0.05" | bc)")
  pid=$(editor_pid)
  e2e_keys Enter
  sleep "$moment"
  kill_editor "$pid"
  if cmp -s f.txt old.txt; then state=old
  elif cmp -s f.txt new.txt; then state=new
  else state=torn; fail "the save killed after ${moment} s left f.txt torn ($(wc -c < f.txt) bytes)"
  fi
  outcome[$state]=$((${outcome[$state]:-0} + 1))
  echo "save $run killed after $moment s: $state"
done
echo "saves killed: ${outcome[old]:-0} left the old text, ${outcome[new]:-0} the new"
# The start after the last kill settles it too.
open_and_save last && e2e_keys Escape
e2e_ex_command 'q!'
e2e_wait_for "[exit 0]" 30
e2e_end_session

# --- Explorer copies ---------------------------------------------------------------------------

python3 - <<'PY'
from pathlib import Path
for i in range(200):
    p = Path("tree") / f"d{i % 8}" / f"s{i % 3}" / f"f{i:03}"
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(f"entry {i}\n" * (1 + i % 5))
PY
mkdir dst
start_copy() {  # the run killed before this start, or "" for none
  rm -rf dst/tree
  start_under_wine
  e2e_wait_for "Commander" 60 || return 1
  e2e_wait_for "tree" || return 1
  [ -z "$1" ] || expect_settled "the copy killed in run $1"
  rm -rf dst/tree
  keys C-l; go dst; keys l
  e2e_wait_for "work\\dst " || return 1
  keys C-h; go tree
  pid=$(editor_pid)
  e2e_keys y y
}
copy_state() {  # none, whole or torn
  if [ ! -e dst/tree ]; then echo none
  elif diff -r tree dst/tree >/dev/null 2>&1; then echo whole
  else echo torn
  fi
}

start_copy "" || fail "the first copy did not start"
copy_length=$(time_until "Copy complete: 1 completed")
[ "$(copy_state)" = whole ] || fail "the undisturbed copy is not whole"
kill_editor "$(editor_pid)"
echo "an undisturbed copy took ${copy_length} s"

outcome=()
last=""
for run in $(seq "$runs"); do
  start_copy "$last" || { fail "run $run could not start a copy"; e2e_end_session; continue; }
  moment=$(random_moment "$(echo "$copy_length * 1.5" | bc)")
  sleep "$moment"
  kill_editor "$pid"
  state=$(copy_state)
  outcome[$state]=$((${outcome[$state]:-0} + 1))
  echo "copy $run killed after $moment s: $state"
  [ "$state" != torn ] || { fail "the copy killed after ${moment} s left dst/tree torn"; diff -r tree dst/tree | head -5; }
  last=$run
done
echo "copies killed: ${outcome[none]:-0} left nothing, ${outcome[whole]:-0} the whole tree"
start_under_wine
e2e_wait_for "Commander" 60
expect_settled "the copy killed in run $last"
# Escape alone, so that the colon after it is not read as Alt and the colon.
e2e_keys Escape
sleep 0.3
e2e_ex_command 'q!'
e2e_wait_for "[exit 0]" 30
e2e_stop
