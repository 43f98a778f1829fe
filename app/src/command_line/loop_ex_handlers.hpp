#pragma once
// The Ex commands the run loop carries out itself, each on the parts of the state it needs; the
// loop binds them to the commands' rows (`loop/ex_command_handlers.hpp`).

#include "app/src/command_line/ex_command.hpp"
#include "app/src/loop/run_loop_state.hpp"

namespace nembra::app::ex_handlers {

// `:format`: from a Visual mode the selection saved when ':' was typed, otherwise the whole
// buffer, the general way.
void format(EditorState& editor, QuestionQueue& questions, ServiceState& services, PendingInput& pending,
            const ExCommand& command, bool from_visual);
// `:eol` and its arguments on the focused buffer.
void eol(EditorState& editor, QuestionQueue& questions, const ExCommand& command, bool from_visual);
// `:syntax` and its arguments on the focused buffer.
void syntax(EditorState& editor, QuestionQueue& questions, ViewState& view, const ServiceState& services,
            const ExCommand& command, bool from_visual);
// `:grammar` and `:clarity`: whether or not the line came from a Visual mode, the selection saved
// with ':' is the text.
void ai_text_action(EditorState& editor, QuestionQueue& questions, ServiceState& services, const ExCommand& command,
                    bool from_visual);
// `:spell-add-global` and `:spell-add-workspace`: the word under the cursor.
void spell_add(const EditorState& editor, QuestionQueue& questions, ServiceState& services, const ExCommand& command,
               bool from_visual);
// `:spell-errors`: the review surface, while spell checking is on.
void spell_errors(SurfaceStates& surfaces, EditorState& editor, ServiceState& services, const ExCommand& command,
                  bool from_visual);
void health(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, const ExCommand& command,
            bool from_visual);
void hunks(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
           const ExCommand& command, bool from_visual);
void managed_install(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                     const ExCommand& command, bool from_visual);
void copilot_service(QuestionQueue& questions, ServiceState& services, const ExCommand& command, bool from_visual);
void claude_key(QuestionQueue& questions, ServiceState& services, const ExCommand& command, bool from_visual);
void config(EditorState& editor, QuestionQueue& questions, const ServiceState& services, const ExCommand& command,
            bool from_visual);
void config_dump(QuestionQueue& questions, const ServiceState& services, const ExCommand& command, bool from_visual);

}  // namespace nembra::app::ex_handlers
