#pragma once
// The grammar and clarity actions: the text of a Visual selection goes to the configured prompt
// provider, the reply comes back as a replacement that keeps the selection's own surrounding
// white space and line endings, and waits in a review dialog. The buffer is never touched here;
// applying a confirmed suggestion is `apply_ai_suggestion`. At most one action exists at a time.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/src/editor/ai_text_state.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/questions/dialog.hpp"
#include "core/src/ai/ai_request.hpp"
#include "core/src/buffer_id.hpp"

namespace nembra::app {

// "grammar correction", "clarity suggestion": the action as messages name it.
std::string_view ai_action_name(AiTextAction action);
// "Grammar correction", "Clarity suggestion": the review dialog's title.
std::string_view ai_action_title(AiTextAction action);
// The instruction sent as the prompt's task.
std::string_view ai_action_task(AiTextAction action);

inline bool ai_action_idle(const AiTextActionState& state) {
    return std::holds_alternative<ai_text_state::Idle>(state);
}
inline bool ai_suggestion_awaiting_review(const AiTextActionState& state) {
    return std::holds_alternative<ai_text_state::AwaitingReview>(state);
}

// The task of the action, and one "Selected text" block holding the selection unchanged.
core::AiPrompt pick_ai_action_prompt(AiTextAction action, const AiTextSelection& selection);

// A running request, or the status text of a refusal: a blank selection, no provider, or the
// provider's own refusal.
std::expected<ai_text_state::Running, std::string> start_ai_text_action(AiTextAction action,
                                                                        AiTextSelection selection,
                                                                        core::AiPromptProvider* provider);

// What a poll found: nothing yet, a suggestion now awaiting review, or the action ended with
// the status text (the state is then still to be set Idle by the caller).
struct AiPollReport {
    enum class Kind : std::uint8_t { Nothing, Ready, Ended };
    Kind kind = Kind::Nothing;
    std::string text;
};
AiPollReport poll_ai_text_action(AiTextActionState& state);

// The reply text as it goes into the buffer: the reply trimmed, its line breaks made those of
// the buffer, between the selection's own leading and trailing white space. Empty when the
// trimmed reply is.
std::string build_ai_replacement(std::string_view reply, const AiTextSelection& selection);

// The review dialog while a suggestion awaits review: its first 8192 characters, line by line.
std::optional<Dialog> render_ai_suggestion_preview(const AiTextActionState& state);

// The state taken out of the run loop: a running request is let go (which cancels it) and
// nothing is left; a suggestion is handed on unchanged for the apply step.
std::optional<ai_text_state::AwaitingReview> cancel_pending_ai_action(AiTextActionState state);

}  // namespace nembra::app
