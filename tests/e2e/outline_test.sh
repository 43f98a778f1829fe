#!/usr/bin/env bash
# The document outline on a module of the system's Python library: the breadcrumbs follow the
# cursor, the pane opens on the symbol at the cursor, filters, previews, jumps and Esc puts the
# view back.
source "${NEMBRA_E2E_LIB:?}"
e2e_quiet_language_servers python
export LC_ALL=C.UTF-8

src=$(ls /usr/lib/python3*/json/decoder.py 2>/dev/null | head -1)
[ -n "$src" ] || { echo "no system Python library: skipped"; exit 77; }
cp "$src" "$E2E_WORK/decoder.py"
line_of() { grep -n "$1" "$E2E_WORK/decoder.py" | head -1 | cut -d: -f1; }
decode_line=$(line_of "    def decode(")
raw_line=$(line_of "    def raw_decode(")
class_line=$(line_of "^class JSONDecoder")

keys() { local k; for k in "$@"; do e2e_keys "$k"; sleep 0.1; done; }
# The quiet server never finishes starting: its indicator spins, so the frame is masked; the
# spelling indicator (idle or busy) is masked too, since checking follows the view.
status() { e2e_screen | tail -1 | sed 's/[⠋⠙⠹⠸⠼⠴⠦⠧⠇⠏󰓆]/~/g'; }
expect_status() {
  local i
  for i in $(seq 30); do status | grep -qF -- "$1" && return 0; sleep 0.1; done
  echo "FAIL: status shows [$(status)], expected [$1]"; E2E_FAILED=1
}

e2e_start decoder.py
e2e_wait_for "NORMAL"
# The header row names the file and the symbols around the cursor.
e2e_keys "$((decode_line + 3))G"
e2e_wait_for "decoder.py ›"
e2e_screen | head -1 | grep -qF "JSONDecoder" || { echo "FAIL: no class crumb: $(e2e_screen | head -1)"; E2E_FAILED=1; }
e2e_screen | head -1 | grep -qF " decode" || { echo "FAIL: no method crumb: $(e2e_screen | head -1)"; E2E_FAILED=1; }
before=$(status)

# The pane opens on decode and moves the cursor to its name.
keys Space o
e2e_wait_for "Document Outline"
expect_status "OUTLINE"
expect_status " $decode_line:"
# A filter selects the first match and previews it.
keys / r a w
e2e_wait_for "Document Outline /raw"
expect_status " $raw_line:"
# Esc ends the filter; q closes the pane and puts the cursor back.
keys Escape q
expect_status "NORMAL"
# The indicators may still be busy with the view that came back: wait for them.
expect_status "$before"

# Enter jumps: h moves from decode to its class, Enter goes there.
keys Space o h Enter
expect_status "NORMAL"
expect_status " $class_line:"

keys : q Enter
e2e_wait_for "[exit 0]"
e2e_stop
