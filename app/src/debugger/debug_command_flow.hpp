#pragma once
// What the run loop does with a debug command's outcome, by where the command came from (the
// command line, a key binding, the profile picker or the process picker).

#include <string_view>

#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/debugger/process_picker.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/ex_command.hpp"
#include "core/src/strong_typedef.hpp"

namespace nembra::app {

// The twelve lines `:debug profiles` writes when debug.config.toml is missing.
extern const std::string_view kDebugProfilesTemplate;

// A ':' line that parsed as a debug command.
void run_debug_command_line(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                            ServiceState& services, const DebugCommand& command);
// A debug key action; `description` is what the status line says when it was carried out.
void run_debug_key_action(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                          ServiceState& services, const DebugCommand& command, std::string_view description);
// The answers of the profile and process pickers.
void carry_out_chosen_debug_profile(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                    ServiceState& services, const ChosenDebugProfile& chosen);
void carry_out_process_pick(const EditorState& editor, QuestionQueue& questions, ServiceState& services,
                            const ProcessPick& pick);

}  // namespace nembra::app
