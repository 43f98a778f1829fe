#pragma once
// AI assistance as the run loop holds it: the Claude provider with its key-store operation, and
// the slot of a grammar or clarity action (the Copilot language-server client is in
// app/src/copilot). The Claude provider has no key probe yet; the AI text action slot stays
// empty because nothing can start a request.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/src/config/config.hpp"

namespace nembra::app {

class ClaudeProvider {
public:
    explicit ClaudeProvider(bool configured) : configured_(configured) {}
    bool configured() const { return configured_; }

private:
    bool configured_;
};

// A grammar or clarity request: none, running, or a finished suggestion under review.
struct AiTextActionRunning {};
struct AiTextSuggestion {
    std::string title;
    std::string text;
};
using AiTextActionSlot = std::variant<std::monostate, AiTextActionRunning, AiTextSuggestion>;

inline bool ai_slot_empty(const AiTextActionSlot& slot) {
    return std::holds_alternative<std::monostate>(slot);
}
inline bool ai_suggestion_ready(const AiTextActionSlot& slot) {
    return std::holds_alternative<AiTextSuggestion>(slot);
}

}  // namespace nembra::app
