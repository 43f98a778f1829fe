#!/usr/bin/env bash
# The file picker over a copy of the system's Linux header tree in a private repository: it
# opens, typing filters, ignored files are absent, Enter opens the file, Esc leaves the view as
# it was, and the buffer picker switches back.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

[ -d /usr/include/linux ] || { echo "no /usr/include/linux: skipped"; exit 77; }
tree="$E2E_WORK/headers"
mkdir -p "$tree"
cp -r /usr/include/linux "$tree/linux"
printf 'linux/can/\n' > "$tree/.gitignore"
git -C "$tree" init -q
printf 'start here\n' > "$tree/start.txt"

keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }
status() { e2e_screen | tail -1; }

E2E_WORK="$tree" e2e_start start.txt
e2e_wait_for "NORMAL"
keys Space s f
e2e_wait_for "✓ done"
e2e_wait_for " Git "
keys b p f . h
e2e_wait_for "linux/bpf.h"
# Ignored files never show, however the query asks for them.
keys C-h C-h
e2e_keys "can/raw.h"
sleep 0.5
if e2e_screen | grep -qF "linux/can/raw.h"; then echo "FAIL: an ignored file is listed"; e2e_screen; E2E_FAILED=1; fi
# Backspace edits the query; Enter opens the highlighted file in the focused window.
for i in $(seq 9); do e2e_keys BSpace; done
e2e_keys "linux/bpf.h"
e2e_wait_for "linux/bpf.h"
keys Enter
e2e_wait_for "NORMAL"
status | grep -qF "linux/bpf.h" || { echo "FAIL: the chosen file is not shown: $(status)"; E2E_FAILED=1; }
e2e_wait_for "$(head -1 "$tree/linux/bpf.h" | cut -c1-30)"

# Esc closes the picker and the view is the one before it (the status line's indicators of
# the spell checker and language server may have moved on meanwhile).
view() { e2e_screen | grep -v '^ NORMAL '; }
e2e_wait_for " ▎     1 "  # the Git gutter marks the file, which the repository does not track
e2e_wait_still
before=$(view)
keys Space s f
e2e_wait_for "FILES"
keys Escape
e2e_wait_for "NORMAL"
sleep 0.2
[ "$(view)" = "$before" ] || { echo "FAIL: Esc left a different view"; diff <(echo "$before") <(view); E2E_FAILED=1; }

# The buffer picker lists both buffers and switches back to the first one.
keys Space b
e2e_wait_for "start.txt"
keys s t a r t Enter
e2e_wait_for "start here"

keys : q Enter
e2e_wait_for "[exit 0]"
e2e_stop
