#!/usr/bin/env bash
# Windows' own path forms: a file named with the \\?\ prefix, on the command line and with :sp,
# is shown without it and is the same buffer as its plain name; a device name Windows reserves
# (NUL, CON, aux.txt, com1.log) given to open a file, which a save would then write, gives an
# error and writes nothing. (Wine's console passes no title on to the terminal, so the title
# cannot be read here.)
source "$(dirname "$0")/wine_lib.sh"
cd "$E2E_WORK"

plain="Z:${E2E_WORK//\//\\}\\notes.txt"
verbatim="\\\\?\\$plain"
printf 'first line\r\n' > notes.txt
printf 'other\r\n' > other.txt

expect_plain_shown() {  # what
  e2e_wait_for "$plain" || return
  ! e2e_screen | grep -qF '\\?\' || { echo "FAIL: $1 shows the \\?\ prefix:"; e2e_screen; E2E_FAILED=1; }
}

# The argument.
start_under_wine "'$verbatim'"
wait_started "1 first line"
expect_plain_shown "the \\?\ argument"
# The same file again through the prefix, in a split: the same buffer, so an edit in one window
# shows in both.
e2e_ex_command "sp $verbatim"
e2e_wait_for "$plain"
sleep 0.5
e2e_keys A
e2e_wait_for "INSERT"
e2e_keys " edited" Escape
e2e_wait_for "NORMAL"
sleep 0.5
[ "$(e2e_screen | grep -c '1 first line edited')" = 2 ] ||
  { echo "FAIL: the \\?\ name opened a second buffer of notes.txt:"; e2e_screen; E2E_FAILED=1; }
! e2e_screen | grep -qF '\\?\' || { echo "FAIL: the split shows the \\?\ prefix:"; e2e_screen; E2E_FAILED=1; }
e2e_ex_command "w"
e2e_wait_for "written"
e2e_expect_file notes.txt $'first line edited\r\n'
e2e_ex_command "q"
sleep 0.5
e2e_ex_command "q"
e2e_wait_for "[exit 0]" 30
e2e_end_session

# Reserved names: as the argument, and opened in a split (where a new file would be saved).
for name in NUL CON aux.txt com1.log; do
  start_under_wine "$name"
  e2e_wait_for ": $name is a device name" 60
  e2e_wait_for "[exit 1]"
  e2e_end_session
done
start_under_wine other.txt
wait_started "1 other"
for name in nul Con AUX.txt COM1.log; do
  e2e_ex_command "sp $name"
  e2e_wait_for ": $name is a device name"
  sleep 0.3
done
e2e_ex_command 'q'
e2e_wait_for "[exit 0]" 30
e2e_end_session
left=$(ls -A | grep -vx -e notes.txt -e other.txt)
[ -z "$left" ] || { echo "FAIL: the reserved names left files: $left"; E2E_FAILED=1; }
e2e_expect_file other.txt $'other\r\n'
e2e_stop
