#pragma once
// The provider-neutral AI request: the prompt that goes in, the one reply that comes back, and
// the two ends of the channel between the editor and the worker that runs the request. Each
// request runs on a worker of its own; the editor looks at its handle once per turn and never
// waits on it.

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/src/channel.hpp"

namespace nembra::core {

// One labelled block of material the task works on; always untrusted data.
struct AiContextBlock {
    std::string label;
    std::string content;
};

struct AiPrompt {
    std::string task;  // written by the editor: the only trusted text
    std::vector<AiContextBlock> context;
};

struct AiCompletion {
    std::string text;
};

namespace ai_error {
struct Unavailable {
    std::string text;
};
struct TooManyPending {
    std::uint64_t count = 0;
};
struct TooLarge {
    std::uint64_t limit = 0;
    std::uint64_t size = 0;
};
struct RequestFailed {
    std::string text;
};
struct InvalidData {
    std::string text;
};
struct Cancelled {};
}  // namespace ai_error

using AiRequestError = std::variant<ai_error::Unavailable, ai_error::TooManyPending, ai_error::TooLarge,
                                    ai_error::RequestFailed, ai_error::InvalidData, ai_error::Cancelled>;

std::string display_ai_request_error(const AiRequestError& error);

using AiReply = std::expected<AiCompletion, AiRequestError>;

// Requests in flight per provider.
inline constexpr std::uint32_t kMaxPendingAiRequests = 2;

// Raises `pending` by one unless it already holds the limit (then TooManyPending with the limit).
std::expected<void, AiRequestError> take_ai_request_slot(std::atomic<std::uint32_t>& pending);

using AiCancelFlag = std::shared_ptr<std::atomic<bool>>;

// The worker's end: sends at most one reply.
struct AiRequestResponder {
    platform::Sender<AiReply> sender;
    AiCancelFlag cancel;

    bool cancelled() const { return cancel->load(); }
    // A failed send (the editor let go of the request) is ignored.
    void send(AiReply reply) { (void)sender.send(std::move(reply)); }
};

// The editor's end of one request. Letting go of an unfinished handle raises its cancel flag,
// which is how the editor stops a running request.
class AiRequestHandle {
public:
    AiRequestHandle(platform::Receiver<AiReply> receiver, AiCancelFlag cancel)
        : receiver_(std::move(receiver)), cancel_(std::move(cancel)) {}
    AiRequestHandle(AiRequestHandle&&) noexcept = default;
    AiRequestHandle& operator=(AiRequestHandle&& other) noexcept {
        if (this != &other) {
            release();
            receiver_ = std::move(other.receiver_);
            cancel_ = std::move(other.cancel_);
            finished_ = other.finished_;
        }
        return *this;
    }
    ~AiRequestHandle() { release(); }

    // Nothing yet, or the outcome, exactly once: the reply, Cancelled once the flag is raised
    // (it wins over a reply already sent), or RequestFailed when the worker went without one.
    std::optional<AiReply> poll();
    void cancel() { cancel_->store(true); }
    // From now on the reply, or the worker going without one, also signals `waker`.
    void set_waker(std::shared_ptr<const platform::Wakeup> waker) { receiver_.set_waker(std::move(waker)); }
    bool finished() const { return finished_; }

private:
    void release() {
        if (cancel_ && !finished_) cancel_->store(true);
        cancel_.reset();
    }
    platform::Receiver<AiReply> receiver_;
    AiCancelFlag cancel_;
    bool finished_ = false;
};

std::pair<AiRequestHandle, AiRequestResponder> new_ai_request_channel();

// A prompt provider: hands a prompt to a worker of its own and returns at once. Called on the
// UI thread only.
class AiPromptProvider {
public:
    virtual ~AiPromptProvider() = default;
    virtual std::expected<AiRequestHandle, AiRequestError> request(AiPrompt prompt) = 0;
};

}  // namespace nembra::core
