#pragma once
// Following an AI request the way the run loop does: one look at the handle per short turn.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/src/ai/ai_request.hpp"

namespace nembra::app::testing {

inline std::optional<core::AiReply> wait_for_outcome(core::AiRequestHandle& handle,
                                                     std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto outcome = handle.poll()) return outcome;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

inline bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// "completion: " and the text, or the error's display text.
inline std::string error_text(const core::AiReply& reply) {
    return reply ? "completion: " + reply->text : core::display_ai_request_error(reply.error());
}

}  // namespace nembra::app::testing
