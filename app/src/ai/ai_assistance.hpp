#pragma once
// AI assistance as the run loop holds it: the Copilot language-server client, the prompt it may
// show, the Claude provider with its key-store operation, and the slot of a grammar or clarity
// action. None of the clients is part of the editor yet. A Copilot client asked for by the
// configuration exists but stays stopped with the reason; the Claude provider has no key
// probe; the AI text action slot stays empty because nothing can start a request.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/src/config/config.hpp"

namespace nembra::app {

// A window/showMessageRequest of the Copilot server, shown as a question.
struct CopilotPrompt {
    std::string message;
    std::vector<std::string> action_titles;
    std::variant<std::int64_t, std::string> request_id;
    std::size_t selected_action = 0;
};

class CopilotClient {
public:
    CopilotClient(std::string command, std::vector<std::string> args)
        : command_(std::move(command)), args_(std::move(args)) {}

    bool running() const { return false; }
    const std::string& stopped_reason() const { return stopped_reason_; }
    // The oldest pending message request of the server.
    std::optional<CopilotPrompt> pending_prompt() const { return std::nullopt; }
    // Answers the oldest pending message request; false when nothing could be sent.
    bool answer_copilot_message_request(std::optional<std::size_t>) { return false; }
    // Server requests, sign-in state and one-shot generation.
    void handle_copilot_messages() {}
    // shutdown, a bounded wait, then exit.
    void shutdown() {}

private:
    std::string command_;
    std::vector<std::string> args_;
    std::string stopped_reason_ = "the Copilot client is not available in this build";
};

std::optional<CopilotClient> start_copilot_server(const Config& config);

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
