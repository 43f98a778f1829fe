#pragma once
// The protocol of every streaming picker job: the worker sends batches, then one final Done or
// Failed, each tagged with its request's generation, over a bounded channel of 8 whose sends
// wake the run loop; the run loop drains at most 64 messages or about 10 ms per turn (a job's
// first results without waiting for more), drops other generations, and cancels a job by
// setting its flag under the send lock, after which no message of that job can enter its
// channel.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "core/src/background_waker.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {

template <typename R>
struct PickerBatch {
    uint64_t generation;
    std::vector<R> results;
};
struct PickerDone {
    uint64_t generation;
    uint64_t count;  // job-specific: the file search counts entries it could not read
};
struct PickerFailed {
    uint64_t generation;
    std::string text;  // shown to the user as is
};
template <typename R>
using PickerWorkerMessage = std::variant<PickerBatch<R>, PickerDone, PickerFailed>;

// Shared by the run loop and one worker; never reset.
class CancelFlag {
public:
    bool is_set() const { return set_.load(std::memory_order_acquire); }
    // Once this returns, no send of the job can put a message into its channel.
    void cancel() {
        std::lock_guard lock(send_lock_);
        set_.store(true, std::memory_order_release);
    }
    std::mutex& send_lock() { return send_lock_; }

private:
    std::atomic<bool> set_{false};
    std::mutex send_lock_;
};

struct SearchIdle {
    friend bool operator==(const SearchIdle&, const SearchIdle&) = default;
};
struct SearchSearching {
    uint64_t counter = 0;  // picks the spinner frame
    friend bool operator==(const SearchSearching&, const SearchSearching&) = default;
};
struct SearchDone {
    uint64_t count = 0;
    friend bool operator==(const SearchDone&, const SearchDone&) = default;
};
struct SearchFailed {
    std::string text;
    friend bool operator==(const SearchFailed&, const SearchFailed&) = default;
};
using SearchStatus = std::variant<SearchIdle, SearchSearching, SearchDone, SearchFailed>;

// Raised on every input-poll timeout of the run loop while a job is searching.
inline void advance_spinner(SearchStatus& status) {
    if (auto* s = std::get_if<SearchSearching>(&status)) ++s->counter;
}

inline constexpr size_t kPickerJobCapacity = 8;
inline constexpr size_t kDrainMessageBudget = 64;
inline constexpr std::chrono::milliseconds kDrainTimeBudget{10};

// The worker's end: its request's generation, the sending end and the cancel flag.
template <typename R>
class PickerJobSender {
public:
    using Message = PickerWorkerMessage<R>;
    PickerJobSender(uint64_t generation, platform::Sender<Message> sender, std::shared_ptr<CancelFlag> cancel)
        : generation_(generation), sender_(std::move(sender)), cancel_(std::move(cancel)) {}

    uint64_t generation() const { return generation_; }
    bool cancelled() const { return cancel_->is_set(); }

    bool send_batch(std::vector<R> results) {
        return send_unless_cancelled(PickerBatch<R>{generation_, std::move(results)});
    }
    bool send_done(uint64_t count) { return send_unless_cancelled(PickerDone{generation_, count}); }
    bool send_failed(std::string text) { return send_unless_cancelled(PickerFailed{generation_, std::move(text)}); }

    // Fails when the job was cancelled or the receiver is gone; a full channel is retried as
    // soon as it has room and at least every millisecond, so a cancel is noticed within that time.
    bool send_unless_cancelled(Message message) {
        for (;;) {
            if (cancel_->is_set()) return false;
            {
                std::lock_guard lock(cancel_->send_lock());
                if (cancel_->is_set()) return false;
                auto sent = sender_.try_send(std::move(message));
                if (sent) return true;
                if (sent.error().kind == platform::SendErrorKind::Disconnected) return false;
                message = std::move(sent.error().value);
            }
            sender_.wait_for_room(std::chrono::milliseconds(1));
        }
    }

private:
    uint64_t generation_;
    platform::Sender<Message> sender_;
    std::shared_ptr<CancelFlag> cancel_;
};

// What a front-end keeps while its job runs.
template <typename R>
struct PickerWorkerHandle {
    platform::Receiver<PickerWorkerMessage<R>> receiver;
    std::shared_ptr<CancelFlag> cancel;
    bool delivered = false;  // a turn has taken messages of the job
};

// Sets the flag under the send lock, then drops the receiver and the handle.
template <typename R>
void cancel_job(std::optional<PickerWorkerHandle<R>>& handle) {
    if (!handle) return;
    handle->cancel->cancel();
    handle.reset();
}

// Starts `body` on an unnamed, detached thread with the sending end of a new bounded channel.
// A thread that cannot start is reported as the job's failure, not an abort.
template <typename R>
PickerWorkerHandle<R> spawn_picker_job(uint64_t generation, std::function<void(PickerJobSender<R>&)> body) {
    auto [tx, rx] = platform::make_bounded_channel<PickerWorkerMessage<R>>(kPickerJobCapacity);
    // Results wake the run loop, which then draws them at once rather than at its poll's end.
    if (auto waker = background_waker()) rx.set_waker(std::move(waker));
    auto cancel = std::make_shared<CancelFlag>();
    auto sender = std::make_shared<PickerJobSender<R>>(generation, std::move(tx), cancel);
    auto started = platform::spawn_detached_thread([sender, body = std::move(body)]() mutable { body(*sender); });
    if (!started) sender->send_failed("failed to spawn thread: " + started.error().text());
    return PickerWorkerHandle<R>{std::move(rx), std::move(cancel)};
}

// One turn's drain of one front-end: returns the results to append in one call; updates the
// status and clears the handle once the job has ended.
template <typename R>
std::vector<R> drain_picker_job(std::optional<PickerWorkerHandle<R>>& handle, uint64_t generation,
                                SearchStatus& status, std::string_view stopped_text) {
    using Clock = std::chrono::steady_clock;
    std::vector<R> collected;
    if (!handle) return collected;
    std::vector<PickerWorkerMessage<R>> messages;
    bool disconnected = false;
    auto first = handle->receiver.try_recv();
    if (first) {
        messages.push_back(std::move(*first));
        // The job's first results are drawn at once, with whatever came with them; later turns
        // wait a little for more, so that a stream is drawn in few frames.
        const bool waits = handle->delivered;
        handle->delivered = true;
        const auto deadline = Clock::now() + kDrainTimeBudget;
        while (messages.size() < kDrainMessageBudget) {
            const auto now = Clock::now();
            if (now >= deadline) break;
            const auto wait = std::min<Clock::duration>(std::chrono::milliseconds(1), deadline - now);
            auto next = waits ? handle->receiver.recv_for(wait) : handle->receiver.try_recv();
            if (!waits && !next && next.error() == platform::RecvError::Empty) break;
            if (next) messages.push_back(std::move(*next));
            else if (next.error() == platform::RecvError::Disconnected) {
                disconnected = true;
                break;
            }
        }
    } else {
        disconnected = first.error() == platform::RecvError::Disconnected;
    }
    bool final_status = false;
    for (auto& message : messages) {
        if (auto* b = std::get_if<PickerBatch<R>>(&message)) {
            if (b->generation != generation) continue;
            for (R& r : b->results) collected.push_back(std::move(r));
        } else if (auto* d = std::get_if<PickerDone>(&message)) {
            if (d->generation != generation) continue;
            status = SearchDone{d->count};
            final_status = true;
            break;
        } else if (auto* f = std::get_if<PickerFailed>(&message)) {
            if (f->generation != generation) continue;
            status = SearchFailed{std::move(f->text)};
            final_status = true;
            break;
        }
    }
    if (!final_status && disconnected) {
        status = SearchFailed{std::string(stopped_text)};
        final_status = true;
    }
    if (final_status) cancel_job(handle);
    return collected;
}

}  // namespace nembra::core
