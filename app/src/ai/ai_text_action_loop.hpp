#pragma once
// The run loop's side of the grammar and clarity actions: the ':' command that starts one, the
// drain step that turns its reply into a suggestion, and the confirmation that applies it.

#include <optional>
#include <string>

#include "app/src/ai/ai_text_action.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/visual_state.hpp"

namespace nembra::app {

// ":grammar" or ":clarity", with the Visual selection saved when ':' was typed (none from
// Normal mode): the selection captured, then the checks in their order, then the request to the
// configured provider. The status text to show.
std::string run_ai_text_action_command(EditorState& editor, ServiceState& services, AiTextAction action,
                                       const std::optional<VisualCommandOrigin>& origin);

// The first drain step: "AI suggestion ready for review", or the text the action ended with
// (the action then goes); nothing while the request runs.
void drain_ai_text_action(ServiceState& services, QuestionQueue& questions);

// "y" on the review dialog: the suggestion leaves the run loop and is applied, or refused when
// the selection no longer holds the text it was asked about. The status text.
std::string confirm_ai_suggestion(EditorState& editor, ViewState& view, ServiceState& services);

}  // namespace nembra::app
