#pragma once
// The run loop's handlers of the Ex commands it carries out itself, named on the commands' rows
// (`ExCommandRow::handler`). Each leaves the mode Normal or on the surface it opened.

#include "app/src/command_line/ex_command.hpp"

namespace nembra::app {

struct RunLoopState;

namespace loop_ex {
void split(RunLoopState& state, const ExCommand& command, bool from_visual);
void format(RunLoopState& state, const ExCommand& command, bool from_visual);
void eol(RunLoopState& state, const ExCommand& command, bool from_visual);
void syntax(RunLoopState& state, const ExCommand& command, bool from_visual);
void ai_text_action(RunLoopState& state, const ExCommand& command, bool from_visual);
void spelling(RunLoopState& state, const ExCommand& command, bool from_visual);
void health(RunLoopState& state, const ExCommand& command, bool from_visual);
void hunks(RunLoopState& state, const ExCommand& command, bool from_visual);
void copilot_service(RunLoopState& state, const ExCommand& command, bool from_visual);
void claude_key(RunLoopState& state, const ExCommand& command, bool from_visual);
void config(RunLoopState& state, const ExCommand& command, bool from_visual);
void config_dump(RunLoopState& state, const ExCommand& command, bool from_visual);
void server_management(RunLoopState& state, const ExCommand& command, bool from_visual);
void managed_install(RunLoopState& state, const ExCommand& command, bool from_visual);
void debugging(RunLoopState& state, const ExCommand& command, bool from_visual);
}  // namespace loop_ex

}  // namespace nembra::app
