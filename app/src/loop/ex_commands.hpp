#pragma once
// The Ex commands as the run loop runs them: from the ':' line, from a text (a key action's or a
// test's) and from an alias. A command whose row names a handler is carried out by that handler
// on the parts of the state it asks for; the rest go to the command line's executor.

#include <cstdint>
#include <string_view>

#include "app/src/command_line/ex_command.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// A ':' line submitted with Enter, already parsed. The command line is closed and the mode is
// Normal (or the surface a command opened) on return. False, with nothing done, for a command
// that is not the run loop's own: the caller hands it to the general executor. `from_visual`:
// the line was opened from a Visual mode, whose selection the AI text actions act on.
bool execute_loop_ex_command(RunLoopState& state, const ExCommand& command, bool from_visual = false);

// Runs one Ex command line (without its ':').
LoopControl execute_command_line(RunLoopState& state, std::string_view text);

// The alias action: runs configured alias number `index` (nothing past the end) as the ':'
// line would, except that the run loop's surface and service commands other than those an
// alias may name do nothing. True when the run loop is to end.
bool run_alias_action(RunLoopState& state, std::uint64_t index);

// One key while the mode is Command: typing and Backspace edit the line, Esc closes it, Enter
// runs it.
LoopControl command_line_key(RunLoopState& state, const tui::KeyEvent& key);

}  // namespace nembra::app
