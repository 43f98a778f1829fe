#!/usr/bin/env bash
# Whole-buffer edits keep the file's shape at its end: substitutions over every line and a
# linewise delete through the last line leave a file that ended in a line break ending in one.
source "${NEMBRA_E2E_LIB:?}"

cd "$E2E_WORK"
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }

printf 'one\ntwo\n' > subst.txt
e2e_start subst.txt
e2e_wait_for "two"
e2e_ex_command '%s/^/# /'
e2e_wait_for "2 substitutions on 2 lines"
e2e_ex_command '%s/$/;/'
e2e_wait_for "2 substitutions on 2 lines"
e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file subst.txt $'# one;\n# two;\n'
e2e_end_session

seq 1 100 > numbers.txt
e2e_start numbers.txt
e2e_wait_for "NORMAL"
keys 9 8 G d G
e2e_wait_for " 97:1 "
e2e_ex_command w
e2e_wait_for "written"
e2e_expect_file numbers.txt "$(seq 1 97)"$'\n'

e2e_stop
