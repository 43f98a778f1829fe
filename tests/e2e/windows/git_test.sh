#!/usr/bin/env bash
# nembra.exe with Git under Wine, in a repository the host's git made and judges: gutter marks
# beside the changed lines, ":hunks" listing the file's hunks, "s" staging one (as
# `git diff --cached` shows), "d" discarding the other after its question, and the gutter after.
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/wine_state.sh"
cd "$E2E_WORK"
e2e_git_init
# As Git for Windows sets it: Windows files have no mode bits, and Wine maps the access list a
# save copies onto the new file to Unix bits of its own choosing (execute among them).
git config core.fileMode false
for i in $(seq 20); do echo "line $i"; done > f.txt
git add f.txt && git commit -q -m base
sed -i 's/^line 2$/TWO/; s/^line 15$/FIFTEEN/' f.txt
fail() { echo "FAIL: $1"; e2e_screen; E2E_FAILED=1; }
marked() { e2e_screen_colors | grep -F -- "$1" | grep -q "▎"; }
wait_marked() {  # text, 1 for a mark or 0 for none
  local i
  for i in $(seq 50); do
    if marked "$1"; then [ "$2" = 1 ] && return 0; else [ "$2" = 0 ] && return 0; fi
    sleep 0.1
  done
  fail "the mark beside [$1] should be $([ "$2" = 1 ] && echo there || echo gone)"
}

start_under_wine f.txt
e2e_wait_for "line 20" 60 || e2e_stop
wait_marked TWO 1
wait_marked FIFTEEN 1
marked "line 1 " && fail "an unchanged line is marked"

e2e_ex_command hunks
e2e_wait_for "@@ -1,5 +1,5 @@" || e2e_stop
e2e_wait_for "@@ -12,7 +12,7 @@" || e2e_stop
e2e_screen | grep -qE '^ *2 +- line 2' || fail "the removed line 2 is not shown"
e2e_screen | grep -qE '^ +2 \+ TWO' || fail "the added line TWO is not shown"

# The first changed row is selected: stage its hunk; Git agrees.
e2e_keys s
e2e_wait_for "Staged Git hunk; refreshing unstaged changes..." || e2e_stop
e2e_wait_gone "@@ -1,5 +1,5 @@"
cached=$(git diff --cached -U0 | grep '^[-+][^-+]')
[ "$cached" = $'-line 2\n+TWO' ] || { echo "FAIL: git diff --cached shows [$cached]"; E2E_FAILED=1; }
git fsck --no-progress >/dev/null 2>&1 || { echo "FAIL: git fsck after the stage"; E2E_FAILED=1; }

# Discard the other after the question; "n" first keeps it.
e2e_keys d
e2e_wait_for "Discard Git hunk" || e2e_stop
e2e_keys n
e2e_wait_gone "Discard Git hunk"
grep -q FIFTEEN f.txt || fail "a refused discard changed the file"
e2e_keys d
e2e_wait_for "This permanently rewrites only this worktree hunk." || e2e_stop
e2e_keys y
e2e_wait_for "No unstaged changes" || e2e_stop
e2e_expect_file f.txt "$(for i in $(seq 20); do [ "$i" = 2 ] && echo TWO || echo "line $i"; done)"$'\n'
[ "$(git status --porcelain)" = "M  f.txt" ] || { echo "FAIL: git status says [$(git status --porcelain)]"; E2E_FAILED=1; }

# Back in the buffer, which holds the discarded text: the gutter (against HEAD) marks only the
# staged change.
e2e_keys q
e2e_wait_for "line 15" || e2e_stop
e2e_screen | grep -qF FIFTEEN && fail "the buffer still shows the discarded line"
wait_marked TWO 1
wait_marked "line 15" 0

e2e_ex_command q
e2e_wait_for "[exit 0]" 30
e2e_stop
