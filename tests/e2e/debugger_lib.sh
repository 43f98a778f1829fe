# Shared by the debugger's end-to-end tests; source it after lib.sh.

# Prints the configuration table of a debug profile NAME for ADAPTER and REQUEST, with each
# further argument as one TOML line of its arguments table.
debug_profile() {  # name, adapter, request, argument line...
  local name=$1 adapter=$2 request=$3 line
  shift 3
  printf '[debug.profiles.%s]\nadapter = "%s"\nrequest = "%s"\n' "$name" "$adapter" "$request"
  (($#)) || return 0
  printf '[debug.profiles.%s.arguments]\n' "$name"
  for line in "$@"; do printf '%s\n' "$line"; done
}

# Waits for TEXT on the screen up to TENTHS tenths of a second (default 200): adapters take
# their time to start.
wait_long() {
  local i
  for i in $(seq "${2:-200}"); do e2e_screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  echo "FAIL: screen never showed [$1]:"; e2e_screen; E2E_FAILED=1; return 1
}
# The gutter's first column on the first row showing TEXT.
gutter_of() { e2e_screen | grep -F -- "$1" | head -1 | cut -c1; }
expect_gutter() {  # line text, mark
  local i
  for i in $(seq 200); do [ "$(gutter_of "$1")" = "$2" ] && return 0; sleep 0.1; done
  echo "FAIL: the gutter of [$1] shows [$(gutter_of "$1")], expected [$2]"; e2e_screen; E2E_FAILED=1
}
# In the debug panel of a session stopped under PROFILE: the Stack tab's first row is the
# selected frame FUNCTION at SOURCE_LINE (file:line), and the Variables tab shows each LOCAL
# ("name = value  <type>"); back to the editor after.
expect_panel_stop() {  # profile, function, source_line, local...
  local profile=$1 function=$2 at=$3 local
  shift 3
  e2e_ex_command "debug"
  wait_long " Debug - $profile · STOPPED · " || return
  e2e_keys 2
  wait_long "$at:" || return
  e2e_screen | grep -F "$at:" | grep -qE "^> #0 +$function" ||
    { echo "FAIL: the Stack tab does not show the stopped frame"; e2e_screen; E2E_FAILED=1; }
  e2e_keys 3
  wait_long "[-] Locals"
  for local in "$@"; do wait_long "$local"; done
  e2e_keys q
  e2e_wait_for "NORMAL"
}
# A process that is running, not a zombie waiting to be reaped.
pid_running() { local stat; stat=$(ps -o stat= -p "$1" 2>/dev/null) && [ -n "$stat" ] && [ "${stat#Z}" = "$stat" ]; }
# Fails unless the process named by the pid in FILE ends within 10 seconds.
expect_ended() {  # pid file, what it is
  local pid i
  pid=$(cat "$1" 2>/dev/null)
  [ -n "$pid" ] || { echo "FAIL: $2 never wrote its pid"; E2E_FAILED=1; return; }
  for i in $(seq 100); do pid_running "$pid" || return 0; sleep 0.1; done
  echo "FAIL: $2 ($pid) outlived the editor"; E2E_FAILED=1; kill -KILL "$pid"
}
# Quits the editor with :q and waits for its exit.
quit_editor() {
  e2e_keys : q Enter
  e2e_wait_for "[exit 0]"
}
