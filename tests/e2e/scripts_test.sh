#!/usr/bin/env bash
# The developer scripts as a new user meets them: scripts/run builds the editor alone before
# starting it (the tests and benchmarks are scripts/test's), passing the path on.
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail=0

# A copy of the scripts with cmake and set-up replaced by stand-ins that record what they did.
mkdir -p "$root/tree/scripts" "$root/tree/build" "$root/bin"
cp "$src/scripts/run" "$src/scripts/build" "$root/tree/scripts/"
printf '#!/bin/sh\n' > "$root/tree/scripts/setup"
printf '#!/bin/sh\necho "cmake $*" >> "%s/log"\n' "$root" > "$root/bin/cmake"
printf '#!/bin/sh\necho "nembra $*" >> "%s/log"\n' "$root" > "$root/tree/build/nembra"
touch "$root/tree/build/build.ninja"
chmod +x "$root/tree/scripts/"* "$root/bin/cmake" "$root/tree/build/nembra"

PATH="$root/bin:$PATH" NEMBRA_JOBS=2 "$root/tree/scripts/run" notes.txt >/dev/null 2>&1
expected=$'cmake --build --preset default -j 2 --target nembra\nnembra notes.txt'
if [ "$(cat "$root/log" 2>/dev/null)" != "$expected" ]; then
  echo "FAIL: scripts/run did [$(cat "$root/log" 2>/dev/null)], expected [$expected]"; fail=1
fi
# Without targets every target is built, as scripts/test needs; without NEMBRA_JOBS the job count
# is one per core at most.
: > "$root/log"
PATH="$root/bin:$PATH" "$root/tree/scripts/build" default >/dev/null 2>&1
jobs=$(sed -n 's/^cmake --build --preset default -j \([0-9]*\)$/\1/p' "$root/log")
if [ -z "$jobs" ] || [ "$jobs" -lt 1 ] || [ "$jobs" -gt "$(nproc)" ]; then
  echo "FAIL: scripts/build did [$(cat "$root/log")]"; fail=1
fi
exit $fail
