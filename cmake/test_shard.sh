#!/usr/bin/env bash
# Runs one shard of a GoogleTest binary: test_shard.sh <index> <count> <binary> runs every count-th
# of its tests, starting at the index-th; words before the binary's path run it (an emulator:
# test_shard.sh 0 8 cmake/wine-run x.exe). The shard's tests are named in a filter rather than
# through gtest's own shard variables, which the copies of the binary that some tests start would
# inherit (and then skip the one test they were started for).
set -euo pipefail
index=$1 count=$2
shift 2
bin=("$@")
# The programs' output goes through files, not pipes: a process a test starts and leaves running
# (Wine starts its desktop process for the first window a test makes) would hold a pipe open, and
# the shard would wait for it forever.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"${bin[@]}" --gtest_list_tests </dev/null >"$out" 2>&1
listing=$(tr -d '\r' <"$out")
filter=$(awk -v i="$index" -v n="$count" '
  /^[^ ]/ { suite = $1; next }
  { if (k++ % n == i) { printf "%s%s%s", sep, suite, $1; sep = ":" } }' <<<"$listing")
[ -n "$filter" ] || exit 0

# The leak checker stops every thread through a tracer of its own before it scans; now and then
# that tracer itself faults ("Tracer caught signal 11"), after every test passed and before any
# leak was looked for. Only that outcome runs the shard once more: a failed test, a leak found or
# any other crash still fails it.
rc=0
"${bin[@]}" --gtest_filter="$filter" </dev/null >"$out" 2>&1 || rc=$?
cat "$out"
if [ "$rc" -ne 0 ] &&
   grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
   grep -q '^Tracer caught signal' "$out" &&
   grep -q '^\[  PASSED  \]' "$out" &&
   ! grep -q '^\[  FAILED  \]' "$out" &&
   ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$out"; then
  echo "test_shard.sh: the leak checker's tracer faulted after every test passed; running the shard again"
  rc=0
  "${bin[@]}" --gtest_filter="$filter" </dev/null >"$out" 2>&1 || rc=$?
  cat "$out"
fi
exit "$rc"
