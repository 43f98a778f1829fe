#!/usr/bin/env bash
# A file operation killed deep inside a tree left its private folder there, and its record in
# the state directory says where: the next start settles it, though it starts elsewhere and the
# process id in the names answers again. A record its writer still holds locked is left alone.
source "${NEMBRA_E2E_LIB:?}"
journal="$XDG_STATE_HOME/nembra/save-backups"

start_and_quit() {
  e2e_start
  e2e_wait_for "Commander" || return
  e2e_keys Escape ':q!' Enter
  e2e_wait_for "[exit 0]"
  e2e_end_session
}

# The first start makes the journal.
start_and_quit
[ -d "$journal" ] || { echo "FAIL: no journal at $journal"; E2E_FAILED=1; }

# Named with this shell's id, which is alive: only the locks tell the writers apart.
deep="$E2E_WORK/project/src/deep" live="$E2E_WORK/busy"
for dir in "$deep" "$live"; do
  mkdir -p "$dir/.nembra-fs-op-$$-1/entry/half"
  echo partial > "$dir/.nembra-fs-op-$$-1/entry/half/f"
  echo mine > "$dir/kept.txt"
done
printf '%s\0' "$deep" > "$journal/$$-1.fs-ops"
printf '%s\0' "$live" > "$journal/$$-2.fs-ops"
# The live writer holds its record and its staging folder locked while the editor starts.
flock "$journal/$$-2.fs-ops" flock "$live/.nembra-fs-op-$$-1" sleep 20 &
holder=$!
sleep 0.3

start_and_quit
[ ! -e "$deep/.nembra-fs-op-$$-1" ] || { echo "FAIL: the leftover deep in the tree stayed"; E2E_FAILED=1; }
[ ! -e "$journal/$$-1.fs-ops" ] || { echo "FAIL: the settled record stayed"; E2E_FAILED=1; }
e2e_expect_file "$deep/kept.txt" $'mine\n'
[ -e "$live/.nembra-fs-op-$$-1/entry/half/f" ] || { echo "FAIL: a live writer's folder was settled"; E2E_FAILED=1; }
[ -e "$journal/$$-2.fs-ops" ] || { echo "FAIL: a live writer's record was settled"; E2E_FAILED=1; }
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
e2e_stop
