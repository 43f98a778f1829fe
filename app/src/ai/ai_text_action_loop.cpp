/*
 * Connects the AI text action to the run loop and returns or sets the status texts the user sees.
 * A command captures the selection and stores a running request in the services, the drain step
 * polls it, and a confirmation applies the suggestion to the buffer. The single slot in the
 * services is shared by all three, so a new command is refused until it is Idle again.
 */
#include "app/src/ai/ai_text_action_loop.hpp"

#include <fmt/format.h>

#include <utility>

#include "app/src/ai/ai_providers.hpp"
#include "app/src/ai/ai_suggestion_apply.hpp"
#include "app/src/editor/cursor_tooltip_state.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "core/src/buffer.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {

std::string run_ai_text_action_command(EditorState& editor, ServiceState& services, AiTextAction action,
                                       const std::optional<VisualCommandOrigin>& origin) {
    // Empty means there was no Visual selection; an error inside means there was one that could
    // not be captured. The two get different messages below, after the check for an action already
    // in progress.
    std::optional<std::expected<AiTextSelection, std::string>> captured;
    if (origin) captured = capture_ai_text_selection(editor.buffers, *origin);
    const std::string_view name = ai_action_name(action);
    if (!ai_action_idle(services.ai_text_action)) return "An AI text action is already in progress";
    if (captured && !*captured) return fmt::format("Could not start {}: {}", name, captured->error());
    if (!captured) return fmt::format("{} requires a Visual or Visual Line selection", name);
    auto running = start_ai_text_action(action, std::move(**captured),
                                        configured_ai_provider(services, editor.settings.ai_provider));
    if (!running) return std::move(running.error());
    // Lets the request wake the loop when a wakeup exists; without one the reply is seen at the
    // next drain.
    if (services.wakeup) running->handle.set_waker(services.wakeup);
    // Stored only once the request has started, so a refusal leaves the slot Idle.
    services.ai_text_action = std::move(*running);
    return fmt::format("Generating {}...", name);
}

void drain_ai_text_action(ServiceState& services, QuestionQueue& questions) {
    AiPollReport report = poll_ai_text_action(services.ai_text_action);
    switch (report.kind) {
        case AiPollReport::Kind::Nothing: return;
        case AiPollReport::Kind::Ready: questions.status_message = "AI suggestion ready for review"; return;
        case AiPollReport::Kind::Ended:
            questions.status_message = std::move(report.text);
            // The poll leaves an ended action in place, so without this reset later commands would
            // be refused as still in progress.
            services.ai_text_action = ai_text_state::Idle{};
            return;
    }
}

std::string confirm_ai_suggestion(EditorState& editor, ViewState& view, ServiceState& services) {
    // The slot is emptied before the suggestion is applied, so one that fails to apply is gone too
    // and has to be requested again.
    std::optional<ai_text_state::AwaitingReview> suggestion =
        cancel_pending_ai_action(std::exchange(*services.ai_text_action, ai_text_state::Idle{}));
    // Nothing was awaiting review, so the status text is empty and the editor is untouched.
    if (!suggestion) return {};
    if (auto applied = apply_ai_suggestion(std::move(*suggestion), editor); !applied)
        return "Could not apply AI text suggestion: " + applied.error();
    // The view follows the changed text, as after a key.
    view.tooltip->dwell_since.reset();
    view.view_detached_by_mouse = false;
    return "Applied AI text suggestion";
}

}  // namespace nembra::app
