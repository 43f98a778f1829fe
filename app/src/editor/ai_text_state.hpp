#pragma once
// Where the grammar or clarity action stands: idle, its request running over a captured
// selection, or its answer waiting for review. Apart from the action's functions, so that the
// services' state can hold it without them.

#include <cstdint>
#include <string>
#include <variant>

#include "app/src/keys/ai_text_action_kind.hpp"
#include "core/src/ai/ai_request.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/text_position.hpp"

namespace nembra::app {

// The selection an action was asked about, as it stood when captured.
struct AiTextSelection {
    std::string text;
    core::BufferId buffer_id{};
    std::uint64_t buffer_version = 0;
    core::ByteOffset start{};
    core::ByteOffset end{};  // just past the selection
    bool crlf = false;      // the buffer's line ending is CR LF
};

namespace ai_text_state {
struct Idle {};
struct Running {
    core::AiRequestHandle handle;
    AiTextSelection selection;
    AiTextAction action = AiTextAction::GrammarCorrection;
};
struct AwaitingReview {
    std::string replacement;
    AiTextSelection selection;
    AiTextAction action = AiTextAction::GrammarCorrection;
};
}  // namespace ai_text_state

using AiTextStages = std::variant<ai_text_state::Idle, ai_text_state::Running, ai_text_state::AwaitingReview>;

// A type of its own, not an alias, so that the services' state can hold it declared only.
struct AiTextActionState : AiTextStages {
    using AiTextStages::AiTextStages;
    using AiTextStages::operator=;
};

}  // namespace nembra::app
