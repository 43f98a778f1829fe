#!/usr/bin/env bash
# Debugging a small C program built here with -g under lldb-vscode: a breakpoint, a start, the
# stopped line, the panel's frame and locals, a step over, a continue to the exit; attaching to
# a process chosen in the process list and detaching from it.
source "${NEMBRA_E2E_LIB:?}"
e2e_quiet_language_servers c
export LC_ALL=C.UTF-8

[ -x /usr/bin/lldb-vscode-16 ] && command -v cc >/dev/null || { echo "lldb-vscode-16 or cc is missing: skipped"; exit 77; }

source "$(dirname "$NEMBRA_E2E_LIB")/debugger_lib.sh"

cat > "$E2E_WORK/prog.c" <<'EOF'
#include <stdio.h>

int twice(int n) {
    int doubled = n * 2;
    return doubled;
}

int main(void) {
    int start = 20;
    int result = twice(start);
    printf("%d\n", result);
    return 0;
}
EOF
cc -g -O0 -o "$E2E_WORK/prog" "$E2E_WORK/prog.c"
# Writes its error line in two pieces, then its pid, and runs until it is ended.
cat > "$E2E_WORK/spin.c" <<'EOF'
#include <stdio.h>
#include <unistd.h>

int main(void) {
    fputs("part one, ", stderr);
    fflush(stderr);
    usleep(300000);
    fputs("part two\n", stderr);
    FILE *out = fopen("spin.pid", "w");
    fprintf(out, "%d", (int)getpid());
    fclose(out);
    for (;;) sleep(1);
}
EOF
cc -g -O0 -o "$E2E_WORK/spin" "$E2E_WORK/spin.c"
{
  printf '[debug.adapters.lldb]\ncommand = "/usr/bin/lldb-vscode-16"\n'
  debug_profile c lldb launch 'program = "${workspace}/prog"' 'cwd = "${workspace}"'
  debug_profile spin lldb launch 'program = "${workspace}/spin"' 'cwd = "${workspace}"'
  debug_profile cattach lldb attach
} >> "$XDG_CONFIG_HOME/nembra/config.toml"
e2e_start prog.c
e2e_wait_for "int twice(int n)"  # the status line starts with the configuration's warning
e2e_keys 4G Space D b
expect_gutter "int doubled = n * 2;" "?"
e2e_ex_command "debug start c"
expect_gutter "int doubled = n * 2;" "*"
expect_panel_stop c twice "prog.c:4" "n = 20  <int>"
e2e_ex_command "debug next"
expect_gutter "return doubled;" ">"
e2e_ex_command "debug continue"
wait_long "Debug session terminated"
# The program's end ends the session, whatever order the continue's answer came in.
e2e_ex_command "debug"
wait_long " Debug - c · TERMINATED · "
e2e_keys q
e2e_wait_for "NORMAL"
# A second start runs again and stops at the breakpoint. The panel is asked, not the status
# line: the start's notice and the stop's can arrive in one turn, and then only the last shows.
e2e_ex_command "debug start c"
e2e_ex_command "debug"
wait_long " Debug - c · STOPPED · "
e2e_keys q
e2e_wait_for "NORMAL"
e2e_end_session

# A line written in pieces is one console line; quitting ends the launched program.
e2e_start prog.c
e2e_wait_for "int twice(int n)"  # the status line starts with the configuration's warning
e2e_ex_command "debug start spin"
for i in $(seq 200); do [ -s "$E2E_WORK/spin.pid" ] && break; sleep 0.1; done
e2e_ex_command "debug"
e2e_keys 5
wait_long "part one, part two"
e2e_keys q
e2e_wait_for "NORMAL"
quit_editor
expect_ended "$E2E_WORK/spin.pid" "the launched program"
e2e_end_session

# Attaching by process id: a sleep started here shows in the process list and is attached to.
sleep 60 &
sleeper=$!
e2e_start prog.c
e2e_wait_for "int twice(int n)"  # the status line starts with the configuration's warning
e2e_ex_command "debug attach cattach"
e2e_wait_for "PROCESSES"
e2e_keys "$sleeper"
e2e_wait_for "$sleeper  sleep"
e2e_keys Enter
wait_long "Debug session cattach started"
e2e_ex_command "debug stop"
wait_long "Debug session disconnected"
kill -0 "$sleeper" 2>/dev/null || { echo "FAIL: detaching ended the attached process"; E2E_FAILED=1; }
# Quitting during an attach session only detaches.
e2e_ex_command "debug attach cattach $sleeper"
wait_long "Debug session cattach started"
quit_editor
sleep 0.5
pid_running "$sleeper" || { echo "FAIL: quitting ended the attached process"; E2E_FAILED=1; }
kill "$sleeper"; wait "$sleeper" 2>/dev/null
e2e_end_session

e2e_stop
