#!/usr/bin/env bash
# Runs one shard of a GoogleTest binary: test_shard.sh <binary> <index> <count> runs every count-th
# of its tests, starting at the index-th. The shard's tests are named in a filter rather than
# through gtest's own shard variables, which the copies of the binary that some tests start would
# inherit (and then skip the one test they were started for).
set -euo pipefail
bin=$1 index=$2 count=$3
listing=$("$bin" --gtest_list_tests)
filter=$(awk -v i="$index" -v n="$count" '
  /^[^ ]/ { suite = $1; next }
  { if (k++ % n == i) { printf "%s%s%s", sep, suite, $1; sep = ":" } }' <<<"$listing")
[ -n "$filter" ] || exit 0
exec "$bin" --gtest_filter="$filter"
