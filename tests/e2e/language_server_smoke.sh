# The path a user takes with any language server, shared by the per-server end-to-end tests:
# an error in the gutter and on the status line and in the diagnostics picker, hover on a
# variable, member completion with Ctrl-Space, go to definition and back, and a restart after
# which the diagnostics come back. Source it after lib.sh; the caller writes the file and the
# configuration and then calls smoke_path with its expectations.
log="$XDG_STATE_HOME/nembra/nembra.log"
error_sign=$(printf '\xee\xaa\x87')

smoke_wait_for_log() {  # text, times it must appear (default 1), tenths of a second (default 300)
  local i
  for i in $(seq "${3:-300}"); do [ "$(grep -cF -- "$1" "$log" 2>/dev/null)" -ge "${2:-1}" ] && return 0; sleep 0.1; done
  echo "FAIL: the log never showed [$1] ${2:-1} times:"; tail -5 "$log" 2>/dev/null; E2E_FAILED=1; return 1
}
smoke_wait_long() {  # like e2e_wait_for, for a server's first answers: up to 30 s
  local i
  for i in $(seq 300); do e2e_screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  echo "FAIL: screen never showed [$1]:"; e2e_screen; E2E_FAILED=1; return 1
}
smoke_errors_counted() {
  local i
  for i in $(seq 300); do e2e_screen | tail -1 | grep -qE "$error_sign [1-9]" && return 0; sleep 0.1; done
  echo "FAIL: no error counted: $(e2e_screen | tail -1)"; E2E_FAILED=1; return 1
}

# file, key (configuration key), error line, picker query, hover line, search that puts the
# cursor on the variable, hover text, completion line (a new line is opened below it), member
# prefix, member, call line (after that new line), definition position, call position
smoke_path() {
  local file=$1 key=$2 error_line=$3 error_query=$4 hover_line=$5 hover_search=$6 hover_text=$7
  local completion_line=$8 prefix=$9 member=${10} call_line=${11} definition_at=${12} call_at=${13}
  e2e_start "$file"
  e2e_wait_for "NORMAL"
  smoke_wait_for_log "[lsp] $key ready"

  # The error: counted, signed in the gutter, listed in the picker; Enter goes to it.
  smoke_errors_counted
  [ "$(e2e_screen | head -n -1 | grep -cF "$error_sign")" -ge 1 ] || { echo "FAIL: no error sign:"; e2e_screen; E2E_FAILED=1; }
  e2e_keys Space d
  smoke_wait_long "$file:$error_line:"
  e2e_keys "$error_query"
  e2e_wait_for "> $error_query"
  e2e_keys Enter
  e2e_wait_for "NORMAL"
  e2e_wait_for " $error_line:"

  # Hover over a variable shows its type.
  e2e_keys "${hover_line}G" 0 "/$hover_search" Enter
  e2e_keys K
  smoke_wait_long "$hover_text"
  e2e_keys Escape

  # Completion of a member.
  e2e_keys "${completion_line}G" o
  e2e_wait_for "INSERT"
  e2e_keys "$prefix"
  e2e_wait_for "$prefix"
  e2e_keys C-Space
  local i
  for i in $(seq 300); do e2e_screen | grep -qE "│.*$member.*│" && break; sleep 0.1; done
  e2e_screen | grep -qE "│.*$member.*│" || { echo "FAIL: the menu never offered [$member]:"; e2e_screen; E2E_FAILED=1; }
  e2e_keys Enter
  e2e_wait_for "$member"
  e2e_keys Escape
  e2e_wait_for "NORMAL"

  # Go to the definition of the called function and back.
  e2e_keys "${call_line}G" 0 /twice Enter
  e2e_wait_for " $call_at "
  e2e_keys g d
  smoke_wait_long " $definition_at "
  e2e_keys g b
  e2e_wait_for " $call_at "

  # A restart: the server starts again and its diagnostics come back.
  e2e_ex_command "lsp restart"
  e2e_wait_for "Restarting 1 language server"
  e2e_keys Escape  # the message gives way to the counts
  smoke_wait_for_log "[lsp] $key ready" 2
  smoke_errors_counted

  e2e_ex_command q!
  e2e_wait_for "[exit 0]"
  e2e_stop
}
