/*
 * Carries one AI request's outcome from its worker to the editor without blocking, and limits how
 * many requests run at once. The two ends share a cancel flag beside the channel; polling looks at
 * the flag first, then at the channel, and once it has given an outcome it gives nothing more.
 */
#include "core/src/ai/ai_request.hpp"

#include <fmt/format.h>

#include "core/src/overloaded.hpp"

namespace nembra::core {

std::string display_ai_request_error(const AiRequestError& error) {
    return std::visit(
        Overloaded{
            [](const ai_error::Unavailable& e) { return e.text; },
            [](const ai_error::TooManyPending& e) {
                return fmt::format("AI provider already has {} pending requests", e.count);
            },
            [](const ai_error::TooLarge& e) {
                return fmt::format("AI request is too large ({} bytes; limit is {} bytes)", e.size, e.limit);
            },
            [](const ai_error::RequestFailed& e) { return e.text; },
            [](const ai_error::InvalidData& e) { return e.text; },
            [](const ai_error::Cancelled&) { return std::string("AI generation was cancelled"); },
        },
        error);
}

std::expected<void, AiRequestError> take_ai_request_slot(std::atomic<std::uint32_t>& pending) {
    // A failed exchange reloads `seen`, so the limit is tested again. If two threads both see 1
    // with a limit of 2, one raises it to 2 and the other then reads 2 and is refused.
    std::uint32_t seen = pending.load();
    while (seen < kMaxPendingAiRequests)
        if (pending.compare_exchange_weak(seen, seen + 1)) return {};
    return std::unexpected(ai_error::TooManyPending{kMaxPendingAiRequests});
}

std::optional<AiReply> AiRequestHandle::poll() {
    if (finished_) return std::nullopt;
    if (cancel_->load()) {
        finished_ = true;
        return AiReply(std::unexpected(ai_error::Cancelled{}));
    }
    auto message = receiver_.try_recv();
    if (message) {
        finished_ = true;
        return std::move(*message);
    }
    // Empty means a reply may still come; any other error ends the request.
    if (message.error() == platform::RecvError::Empty) return std::nullopt;
    finished_ = true;
    return AiReply(std::unexpected(ai_error::RequestFailed{"AI provider stopped before completing the request"}));
}

std::pair<AiRequestHandle, AiRequestResponder> new_ai_request_channel() {
    auto [sender, receiver] = platform::make_channel<AiReply>();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    return {AiRequestHandle(std::move(receiver), cancel), AiRequestResponder{std::move(sender), cancel}};
}

}  // namespace nembra::core
