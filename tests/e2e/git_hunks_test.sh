#!/usr/bin/env bash
# The Git hunk view in a real repository: ":hunks" lists the file's unstaged hunks, "s" stages
# the selected one (Git agrees), "d" with "y" discards the other from the file and the buffer,
# and afterwards the view, the gutter and `git status` tell the same story.
source "${NEMBRA_E2E_LIB:?}"
cd "$E2E_WORK"
e2e_git_init
for i in $(seq 20); do echo "line $i"; done > f.txt
git add f.txt && git commit -q -m base
sed -i 's/^line 2$/TWO/; s/^line 15$/FIFTEEN/' f.txt

fail() { echo "FAIL: $1"; e2e_screen; E2E_FAILED=1; }

e2e_start f.txt
e2e_wait_for "line 20" || e2e_stop
e2e_ex_command hunks
e2e_wait_for "@@ -1,5 +1,5 @@" || e2e_stop
e2e_wait_for "@@ -12,7 +12,7 @@" || e2e_stop
e2e_screen | grep -qE '^ *2 +- line 2' || fail "the removed line 2 is not shown"
e2e_screen | grep -qE '^ +2 \+ TWO' || fail "the added line TWO is not shown"

# A Git lock that another program holds stays, and the status line says in full that it might
# need manual deletion.
: > .git/index.lock
e2e_keys s
e2e_wait_for "Git lock '.git/index.lock' is held and might need manual deletion (see Logs)" ||
  fail "the status line does not say that the lock might need manual deletion"
[ -e .git/index.lock ] || fail "another program's lock was removed"
rm .git/index.lock

# The first changed row is selected: stage its hunk.
e2e_keys s
e2e_wait_for "Staged Git hunk; refreshing unstaged changes..." || e2e_stop
e2e_wait_for "@@ -12,7 +12,7 @@" || e2e_stop
sleep 0.3
e2e_screen | grep -qF "@@ -1,5 +1,5 @@" && fail "the staged hunk is still listed"
cached=$(git diff --cached -U0 | grep '^[-+][^-+]')
[ "$cached" = $'-line 2\n+TWO' ] || { echo "FAIL: git diff --cached shows [$cached]"; E2E_FAILED=1; }

# Discard the other one, after the question.
e2e_keys d
e2e_wait_for "Discard Git hunk" || e2e_stop
e2e_wait_for "This permanently rewrites only this worktree hunk." || e2e_stop
e2e_keys y
e2e_wait_for "Discarded Git hunk; reloaded buffer and refreshing..." || e2e_stop
e2e_wait_for "No unstaged changes" || e2e_stop
expected=$(for i in $(seq 20); do [ "$i" = 2 ] && echo TWO || echo "line $i"; done)
e2e_expect_file f.txt "$expected"$'\n'
[ "$(git status --porcelain)" = "M  f.txt" ] || { echo "FAIL: git status says [$(git status --porcelain)]"; E2E_FAILED=1; }
git fsck --no-progress >/dev/null 2>&1 || { echo "FAIL: git fsck"; E2E_FAILED=1; }

# Back in the editor: the buffer holds the discarded text, and the gutter (against HEAD)
# marks only the staged change.
e2e_keys q
e2e_wait_for "NORMAL" || e2e_stop
e2e_wait_for "line 15" || e2e_stop
e2e_screen | grep -qF "FIFTEEN" && fail "the buffer still shows the discarded line"
for i in $(seq 20); do
  e2e_screen_colors | grep -F "TWO" | grep -q "▎" && break
  sleep 0.1
done
e2e_screen_colors | grep -F "TWO" | grep -q "▎" || fail "no gutter mark beside TWO"
e2e_screen_colors | grep -F "line 15" | grep -q "▎" && fail "a gutter mark beside line 15"

e2e_stop
