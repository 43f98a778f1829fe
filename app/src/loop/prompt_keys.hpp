#pragma once
// What each modal question does with a key, which it takes whether or not it has a use for it,
// and with Ctrl-C. The external-change prompt's own choices belong to the external-change
// handling.

#include <cstdint>

#include "app/src/debugger/debug_panel.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/strong_typedef.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

enum class PromptKeyResult : std::uint8_t { Handled, Quit };

PromptKeyResult external_change_key(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                    const tui::KeyEvent& key);
PromptKeyResult overwrite_config_key(QuestionQueue& questions, const ServiceState& services, const tui::KeyEvent& key);
PromptKeyResult ai_suggestion_key(EditorState& editor, ViewState& view, QuestionQueue& questions,
                                  ServiceState& services, const tui::KeyEvent& key);
PromptKeyResult unsaved_quit_key(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                 const tui::KeyEvent& key);
PromptKeyResult discard_hunk_key(SurfaceStates& surfaces, const EditorState& editor, QuestionQueue& questions,
                                 const tui::KeyEvent& key);
PromptKeyResult copilot_prompt_key(QuestionQueue& questions, ServiceState& services, const tui::KeyEvent& key);

// Ctrl-C: each cancels what it holds and says so, or returns false when it holds nothing it
// may cancel. The AI text action is cancelled while it is still running, before it has a dialog;
// the Copilot prompt is left alone while the unsaved-changes question shows.
bool cancel_overwrite_config(QuestionQueue& questions);
bool cancel_ai_text_action(QuestionQueue& questions, ServiceState& services);
bool cancel_discard_hunk(QuestionQueue& questions);
bool cancel_copilot_prompt(QuestionQueue& questions, ServiceState& services);

}  // namespace nembra::app
