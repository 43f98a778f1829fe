#!/usr/bin/env bash
# The explorer's commander on a directory named on the command line: navigating into a
# subdirectory and back, selecting files and copying them to the other pane, renaming, creating
# a directory, deleting with confirmation (only the chosen files go), the preview, a large copy
# that shows progress and is cancelled, clicks that select and open, and names and entries
# that are hard to show or read: invalid UTF-8, control characters, an unreadable directory,
# a symlink loop and a FIFO.
source "${NEMBRA_E2E_LIB:?}"
export LC_ALL=C.UTF-8

dir="$E2E_WORK/proj"
mkdir -p "$dir/sub/deep" "$dir/other" "$dir/locked"
printf 'alpha one\n\nalpha two\n' > "$dir/a.txt"
printf 'bravo\n' > "$dir/b.txt"
printf 'charlie\n' > "$dir/c.txt"
printf 'keep me\n' > "$dir/keep.txt"
printf 'deep\n' > "$dir/sub/deep/d.txt"
printf 'odd\n' > "$dir/$(printf 'bad\xffname')"
printf 'ctl\n' > "$dir/$(printf 'tab\there')"
ln -s loop "$dir/loop"
mkfifo "$dir/pipe"
chmod 000 "$dir/locked"

keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.15; done; }
# Puts the focused pane's cursor on the first entry whose name holds TEXT.
go() { keys /; e2e_keys "$1"; keys Enter; }
screen_has() { e2e_screen | grep -qF -- "$1"; }
# A left click at a 1-based column and row.
click() { e2e_hex $(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$1" "$2" "$1" "$2" | od -An -tx1); sleep 0.3; }
# The 1-based screen row showing TEXT in the left pane (first match).
row_of() { e2e_screen | cut -c1-45 | grep -nF -- "$1" | head -1 | cut -d: -f1; }

e2e_start proj
e2e_wait_for "Commander"
e2e_wait_for "$dir"
e2e_wait_for "keep.txt"
# Names are shown safely: the invalid byte as U+FFFD, the tab as a visible stand-in.
screen_has "bad�name" || { echo "FAIL: invalid UTF-8 name not shown"; e2e_screen; E2E_FAILED=1; }
e2e_screen | grep -q "tab.here" || { echo "FAIL: control-character name not shown"; E2E_FAILED=1; }

# Into sub and back: the cursor lands on the directory just left.
go sub
keys l
e2e_wait_for "$dir/sub "
e2e_wait_for "deep"
keys h
e2e_wait_for "sub"
keys l
e2e_wait_for "deep"
keys h
e2e_wait_for "keep.txt"

# The unreadable directory (root reads everything): entering it says why, the pane stays usable.
if [ "$(id -u)" != 0 ]; then
  go locked; keys l
  e2e_wait_for "E: Could not read directory"
  keys h
fi

# The right pane goes to other/; select a, b and c on the left and copy them there.
keys C-l; go other; keys l
e2e_wait_for "$dir/other"
keys C-h
for f in a b c; do go $f.txt; keys Space; done
keys y y
e2e_wait_for "Copy 3 item(s) to $dir/other"
for f in a b c; do e2e_expect_file "$dir/other/$f.txt" "$(cat "$dir/$f.txt")
"; done
keys x

# Copy one file within one directory through the name dialog.
keys = 
sleep 0.5
go keep; keys y y
e2e_wait_for "Copy item"
e2e_wait_for "Name: keep.txt"
keys BSpace BSpace BSpace; e2e_keys "copy"; keys Enter
e2e_wait_for "Copy $dir/keep.txt to $dir/keep.copy"
e2e_expect_file "$dir/keep.copy" "keep me
"
keys x
# Back to the other pane showing other/.
keys C-l; go other; keys l
e2e_wait_for "$dir/other"
keys C-h

# Rename b.txt to bee.txt.
go b.txt; keys c c
e2e_wait_for "Rename item"
keys BSpace BSpace BSpace BSpace; e2e_keys "ee.txt"; keys Enter
e2e_wait_for "Rename $dir/b.txt -> $dir/bee.txt"
[ -f "$dir/bee.txt" ] && [ ! -e "$dir/b.txt" ] || { echo "FAIL: rename did not happen"; ls "$dir"; E2E_FAILED=1; }
keys x

# Create a directory.
keys o
e2e_wait_for "Create item"
keys d; e2e_keys made; keys Enter
e2e_wait_for "Create directory $dir/made"
[ -d "$dir/made" ] || { echo "FAIL: directory not created"; E2E_FAILED=1; }
keys x

# Delete c.txt and bee.txt with confirmation; everything else stays.
go c.txt; keys Space; go bee; keys Space
before=$(ls "$dir" | LC_ALL=C sort)
keys d d
e2e_wait_for "Delete permanently"
e2e_wait_for "2 selected items?"
keys y
e2e_wait_for "Delete complete: 2 completed"
after=$(ls "$dir" | LC_ALL=C sort)
expected=$(printf '%s\n' "$before" | LC_ALL=C grep -avxF c.txt | LC_ALL=C grep -avxF bee.txt)
[ "$after" = "$expected" ] || { echo "FAIL: delete touched other entries: [$after] vs [$expected]"; E2E_FAILED=1; }
keys x

# Preview: a text file, the FIFO (never hangs) and the symlink loop.
go a.txt; keys p
e2e_wait_for "Preview: a.txt"
e2e_wait_for "alpha two"
go pipe
e2e_wait_for "Preview: pipe"
e2e_wait_for "(could not read file)"
go loop
e2e_wait_for "Preview: loop"
e2e_wait_for "(could not read file)"
keys p

# The mouse: a click selects an entry, Enter on it opens the file in the editor.
row=$(row_of "keep.txt")
click 10 "$row"
keys Space
e2e_wait_for "● "
row=$(row_of "a.txt")
click 10 "$row"
keys Enter
e2e_wait_for "NORMAL"
e2e_wait_for "alpha one"

# A large copy shows its progress and stops when cancelled.
big="$E2E_WORK/big"
mkdir -p "$big/tree"
# Sparse files: cheap to make, slow enough to copy that the cancel lands in the middle.
for i in 1 2 3 4; do mkdir "$big/tree/d$i"; truncate -s 1G "$big/tree/d$i/large"; printf 'small\n' > "$big/tree/d$i/small"; done
mkdir "$big/to"
keys Space e
e2e_wait_for "Commander"
keys h
e2e_wait_for "$E2E_WORK "
go big; keys l
e2e_wait_for "$big "
keys =
sleep 0.5
keys C-l; go to; keys l
e2e_wait_for "$big/to"
keys C-h; go tree; keys y y
e2e_wait_for "Copy progress"
e2e_wait_for "Copying: "
keys Escape
e2e_wait_for "Copy cancelled: 0 completed"
# Nothing of the tree shows under its name: the copy is staged and never committed.
[ ! -e "$big/to/tree" ] || { echo "FAIL: the cancelled copy left $big/to/tree"; E2E_FAILED=1; }
keys x q
e2e_wait_for "NORMAL"
keys : q ! Enter
e2e_wait_for "[exit 0]"
chmod 700 "$dir/locked"
e2e_stop
