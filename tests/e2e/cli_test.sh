#!/usr/bin/env bash
# The binary's streams and exit codes for the command-line forms that end before the editor starts.
set -u
bin=${NEMBRA_BIN:?}
fail=0
check() {  # name, expected code, expected stdout, expected stderr, args...
  local name=$1 code=$2 out=$3 err=$4; shift 4
  local got_out got_err got_code
  got_out=$("$bin" "$@" 2>/tmp/nembra-cli-err.$$); got_code=$?
  got_err=$(cat /tmp/nembra-cli-err.$$); rm -f /tmp/nembra-cli-err.$$
  if [ "$got_code" != "$code" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
    echo "FAIL $name: code $got_code, stdout [$got_out], stderr [$got_err]"; fail=1
  else
    echo "ok $name"
  fi
}
usage=$'Usage: nembra\n       nembra <path>\n       nembra -- <path>\n       nembra --version\n       nembra --goto <line> [--] <file>\n\n<line> must be a positive, 1-based decimal source-line number.\nUse -- before literal paths beginning with a dash.'

check version 0 "nembra 0.18.0" "" --version
check extra-operand 2 "" $'nembra: unexpected extra operand "b": only one path is supported\n\n'"$usage" a b
check bad-goto 2 "" $'nembra: invalid --goto line "0": expected a positive decimal number fitting usize\n\n'"$usage" --goto 0 f
dir=$(mktemp -d)
check goto-directory 2 "" $'nembra: --goto requires a file, not a directory: "'"$dir"$'"\n\n'"$usage" --goto 3 "$dir"
# A file name's control characters reach the terminal escaped, never as a live sequence.
home=$(mktemp -d)
(cd "$dir" && HOME=$home XDG_STATE_HOME=$home/state XDG_CONFIG_HOME=$home/config \
  check control-characters 1 "" $'nembra: could not open '"$dir"$'/nodir\\u{1b}[31m/x: worktree path does not exist' \
  $'nodir\e[31m/x'; exit $fail) || fail=1
rm -rf "$home"
rmdir "$dir"
exit $fail
