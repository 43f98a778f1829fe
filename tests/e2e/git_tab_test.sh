#!/usr/bin/env bash
# The explorer's Git tab in a real repository: key 2 shows every path `git status` reports with
# its staged and unstaged letters, Enter opens the selected file and closes the explorer, and
# the tab comes back when the explorer is opened again.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8
command -v git >/dev/null || { echo "git is not installed: skipped"; exit 77; }
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1

repo="$E2E_WORK/repo"
mkdir -p "$repo/src"
cd "$repo" || exit 1
git init -q
git config user.email e2e@example.org
git config user.name e2e
printf 'a\n' > src/one.txt
printf 'b\n' > two.txt
git add . && git commit -q -m first
printf 'changed\n' >> src/one.txt
printf 'staged\n' >> two.txt && git add two.txt
printf 'new\n' > three.txt
cd "$E2E_WORK" || exit 1
keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }

e2e_start repo
e2e_wait_for "Commander"
keys 2
e2e_wait_for "Git $repo"
# Every path git reports is listed, by its file name.
while read -r path; do
  e2e_wait_for "$(basename "$path")"
done < <(git -C "$repo" status --porcelain=v2 | awk '{print $NF}')
e2e_screen | grep -qE '^ M +.* one\.txt' || { echo "FAIL: one.txt lacks its unstaged M"; e2e_screen; E2E_FAILED=1; }
e2e_screen | grep -qE '^M +.* two\.txt' || { echo "FAIL: two.txt lacks its staged M"; e2e_screen; E2E_FAILED=1; }

# The second row is src/one.txt: Enter opens it and leaves the explorer.
keys j Enter
e2e_wait_for "NORMAL"
e2e_wait_for "changed"
e2e_screen | grep -qF "src/one.txt" || { echo "FAIL: one.txt did not open"; e2e_screen; E2E_FAILED=1; }
keys Space e
e2e_wait_for "Git $repo"
keys Escape
e2e_wait_for "NORMAL"
keys : q Enter
e2e_wait_for "[exit 0]"
e2e_stop
