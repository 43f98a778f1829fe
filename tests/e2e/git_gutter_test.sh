#!/usr/bin/env bash
# Git change marks in a real repository: edits show added, changed and removed marks beside
# the right lines within a second; ":w" keeps them (they are against the last commit) and
# "git commit -a" clears them.
source "${NEMBRA_E2E_LIB:?}"
cd "$E2E_WORK"
e2e_git_init
printf 'alpha\nbravo\ncharlie\ndelta\necho\nfoxtrot\n' > f.txt
git add f.txt && git commit -q -m base

# The screen line that shows TEXT, with its colours.
line_of() { e2e_screen_colors | grep -F -- "$1" | head -n 1; }
# The gutter's change bar of that line, with the colour it is drawn in; empty without a bar.
bar_of() {
  line_of "$1" | sed -n 's/^\(\x1b\[[0-9;]*m\)*[^▎]\{0,2\}\(\x1b\[[0-9;]*m\)*▎.*/&/p' |
    grep -o $'\x1b\[[0-9;]*m▎' | head -n 1
}
# Waits up to SECONDS (default 1) for the bar beside TEXT to be there (want=1) or gone (want=0).
wait_bar() {
  local text=$1 want=$2 tenths=$(( ${3:-1} * 10 )) i
  for i in $(seq "$tenths"); do
    if [ -n "$(bar_of "$text")" ]; then [ "$want" = 1 ] && return 0; else [ "$want" = 0 ] && return 0; fi
    sleep 0.1
  done
  echo "FAIL: the mark beside [$text] should be $([ "$want" = 1 ] && echo there || echo gone):"; e2e_screen
  E2E_FAILED=1
  return 1
}

e2e_start f.txt
e2e_wait_for "foxtrot" || e2e_stop
[ -z "$(bar_of alpha)$(bar_of bravo)$(bar_of foxtrot)" ] || { echo "FAIL: marks on a clean file"; e2e_screen; E2E_FAILED=1; }

# Change "bravo", add a line after "charlie", delete "echo".
# Escape goes alone, so that the key after it is not read as Alt and that key.
e2e_keys j c w
e2e_wait_for "INSERT" || e2e_stop
e2e_keys BRAVO
e2e_wait_for "BRAVO" || e2e_stop
e2e_keys Escape
e2e_wait_for "NORMAL" || e2e_stop
e2e_keys j o
e2e_wait_for "INSERT" || e2e_stop
e2e_keys new-line
e2e_wait_for "new-line" || e2e_stop
e2e_keys Escape
e2e_wait_for "NORMAL" || e2e_stop
e2e_keys j j d d
wait_bar BRAVO 1
wait_bar new-line 1
wait_bar foxtrot 1
for text in alpha charlie delta; do [ -z "$(bar_of "$text")" ] || { echo "FAIL: [$text] is marked"; E2E_FAILED=1; }; done
changed=$(bar_of BRAVO) added=$(bar_of new-line) removed=$(bar_of foxtrot)
if [ "$changed" = "$added" ] || [ "$added" = "$removed" ] || [ "$changed" = "$removed" ]; then
  echo "FAIL: changed, added and removed marks share a colour"; E2E_FAILED=1
fi

e2e_ex_command w
e2e_wait_for "Buffer written"
sleep 1.5
wait_bar BRAVO 1
e2e_expect_file f.txt $'alpha\nBRAVO\ncharlie\nnew-line\ndelta\nfoxtrot\n'

git commit -q -a -m edits
# HEAD is looked at again once a second.
wait_bar BRAVO 0 2
wait_bar new-line 0
wait_bar foxtrot 0

e2e_stop
