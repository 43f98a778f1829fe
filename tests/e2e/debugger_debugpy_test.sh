#!/usr/bin/env bash
# Debugging a small Python script under the real debugpy adapter: a breakpoint set in the
# gutter, a start from a profile, the stopped line shown and followed, the panel's frame and
# locals, a step over, a continue to the end; attaching by process id; and an adapter that dies
# while stopped, which the panel reports.
source "${NEMBRA_E2E_LIB:?}"
e2e_quiet_language_servers python
export LC_ALL=C.UTF-8

/usr/bin/python3 -c "import debugpy" 2>/dev/null || { echo "debugpy is not installed: skipped"; exit 77; }

cat > "$E2E_WORK/app.py" <<'EOF'
def work(n):
    total = n * 2
    result = total + 1
    return result

value = work(21)
print("done", value)
EOF
cat > "$E2E_WORK/wait.py" <<'EOF'
import time
while True:
    time.sleep(0.2)
EOF
cat > "$E2E_WORK/loop.py" <<'EOF'
import os, time
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "loop.pid"), "w") as out:
    out.write(str(os.getpid()))
while True:
    time.sleep(0.2)
EOF
source "$(dirname "$NEMBRA_E2E_LIB")/debugger_lib.sh"
# The launches run the scripts with the system's Python in the workspace, output in the panel.
py_launch=('python = "/usr/bin/python3"' 'cwd = "${workspace}"' 'console = "internalConsole"')
{
  debug_profile pyloop debugpy launch 'program = "${workspace}/loop.py"' "${py_launch[@]}"
  printf '[debug.adapters.debugpy]\ncommand = "/usr/bin/python3"\nargs = ["-m", "debugpy.adapter"]\n'
  debug_profile py debugpy launch 'program = "${workspace}/app.py"' "${py_launch[@]}" 'justMyCode = true'
  debug_profile pyattach debugpy attach 'justMyCode = true'
} >> "$XDG_CONFIG_HOME/nembra/config.toml"

# --- debugpy: launch, stop, step, continue ------------------------------------------------
e2e_start app.py
e2e_wait_for "NORMAL"
e2e_keys 3G
e2e_keys Space D b
expect_gutter "result = total + 1" "?"
e2e_ex_command "debug start py"
expect_gutter "result = total + 1" "*"
# The panel's Stack tab shows the stopped frame and its Variables tab the locals' values.
expect_panel_stop py work "app.py:3" "total = 42  <int>" "n = 21  <int>"
e2e_keys 1G
# The stop is followed once: moving away is not undone.
sleep 0.5
e2e_ex_command "debug next"
expect_gutter "return result" ">"
cursor_row=$(e2e_tmux display-message -p -t e2e '#{cursor_y}')
[ "$(e2e_screen | sed -n "$((cursor_row + 1))p" | grep -cF "return result")" = 1 ] ||
  { echo "FAIL: the cursor did not follow the step (row $cursor_row)"; e2e_screen; E2E_FAILED=1; }
e2e_ex_command "debug continue"
wait_long "Debug session terminated"
expect_gutter "result = total + 1" "b"
e2e_end_session

# --- the adapter dies while stopped --------------------------------------------------------
e2e_start app.py
e2e_wait_for "NORMAL"
e2e_keys 3G Space D b
expect_gutter "result = total + 1" "?"
e2e_ex_command "debug start py"
expect_gutter "result = total + 1" "*"
# The adapter is nembra's child and leads a process group of its own, with the debuggee in it.
nembra_pid=$(pgrep -P "$(e2e_tmux display-message -p -t e2e '#{pane_pid}')" -x nembra | head -1)
adapter_pid=$(pgrep -P "$nembra_pid" -f debugpy.adapter | head -1)
e2e_ex_command "debug"
wait_long " Debug - py · STOPPED · "
[ -n "$adapter_pid" ] && kill -KILL -- "-$adapter_pid"
# The panel says the session ended and still lists the breakpoint.
wait_long " Debug - py · FAILED · debug adapter stopped unexpectedly"
e2e_keys 4
wait_long "app.py:3"
e2e_keys q
e2e_wait_for "NORMAL"
expect_gutter "result = total + 1" "b"  # the breakpoint stays, the stopped mark goes
e2e_keys i "# kept" Escape
e2e_wait_for "# kept"
e2e_end_session
# The closed terminal kept that unsaved line for recovery; the next start would name it first.
rm -rf "$XDG_STATE_HOME/nembra/recovery"

# --- restart, which debugpy does not support; stop and start again; quitting ends the program
e2e_start app.py
e2e_wait_for "NORMAL"
e2e_ex_command "debug start pyloop"
wait_long "Debug session pyloop started"
e2e_ex_command "debug restart"
wait_long "E: the debug adapter does not support restart"
e2e_ex_command "debug stop"
wait_long "Debug session disconnected"
e2e_ex_command "debug start pyloop"
wait_long "Debug session pyloop started"
for i in $(seq 100); do [ -s "$E2E_WORK/loop.pid" ] && break; sleep 0.1; done
quit_editor
expect_ended "$E2E_WORK/loop.pid" "the launched program"
e2e_end_session

# --- attach by process id ------------------------------------------------------------------
/usr/bin/python3 "$E2E_WORK/wait.py" &
waiter=$!
e2e_start app.py
e2e_wait_for "NORMAL"
# debugpy reads no "pid": it waits for a debug server that never comes and refuses the attach.
e2e_ex_command "debug attach pyattach $waiter"
wait_long "attach failed: " 400
kill "$waiter"; wait "$waiter" 2>/dev/null
e2e_end_session

e2e_stop
