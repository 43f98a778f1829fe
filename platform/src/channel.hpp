#pragma once
// Channel<T>: how workers report to the run loop. Many senders, one receiver; bounded or not.
// The channel disconnects when the last sender or the receiver goes away. A receiver that sleeps
// in poll(2) can give the channel a Wakeup, signalled on every send and on the disconnect.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/src/wakeup.hpp"

namespace nembra::platform {

enum class RecvError {
    Empty,         // nothing queued yet (try_recv only)
    Timeout,       // recv_for ran out of time
    Disconnected,  // queue empty and every sender gone
};

constexpr std::string_view recv_error_text(RecvError e) {
    switch (e) {
        case RecvError::Empty: return "channel is empty";
        case RecvError::Timeout: return "timed out waiting on channel";
        case RecvError::Disconnected: return "channel is empty and sending half is closed";
    }
    return "channel is empty";
}

enum class SendErrorKind { Full, Disconnected };

template <typename T>
struct SendError {
    SendErrorKind kind;
    T value;  // handed back so nothing is lost
};

namespace detail {

template <typename T>
struct ChannelState {
    std::mutex mutex;
    std::condition_variable readable;
    std::condition_variable writable;
    std::deque<T> queue;
    std::optional<size_t> capacity;
    size_t senders = 1;
    bool receiver_alive = true;
    std::shared_ptr<const Wakeup> waker;
};

}  // namespace detail

template <typename T>
class Sender {
public:
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
    Sender(const Sender& other) : state_(other.state_) {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    Sender(Sender&& other) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() { release(); }

    // Queues `value`, waiting for room on a full bounded channel. Fails only when the
    // receiver has gone.
    std::expected<void, SendError<T>> send(T value) {
        std::unique_lock lock(state_->mutex);
        state_->writable.wait(lock, [&] { return !state_->receiver_alive || has_room(); });
        if (!state_->receiver_alive)
            return std::unexpected(SendError<T>{SendErrorKind::Disconnected, std::move(value)});
        state_->queue.push_back(std::move(value));
        std::shared_ptr<const Wakeup> waker = state_->waker;
        lock.unlock();
        state_->readable.notify_one();
        if (waker) waker->signal();
        return {};
    }

    // Queues `value` without waiting.
    std::expected<void, SendError<T>> try_send(T value) { return try_send_waking(std::move(value), true); }

    // The same without signalling the waker: for news that changes nothing the receiver shows,
    // which it takes on its next turn anyway.
    std::expected<void, SendError<T>> try_send_quietly(T value) { return try_send_waking(std::move(value), false); }

    // Waits at most `timeout` for room in a full bounded channel (or for the receiver to go),
    // holding nothing meanwhile: for a sender that retries on its own terms.
    template <typename Rep, typename Period>
    void wait_for_room(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(state_->mutex);
        state_->writable.wait_for(lock, timeout, [&] { return !state_->receiver_alive || has_room(); });
    }

    bool is_disconnected() const {
        std::lock_guard lock(state_->mutex);
        return !state_->receiver_alive;
    }

private:
    bool has_room() const { return !state_->capacity || state_->queue.size() < *state_->capacity; }
    std::expected<void, SendError<T>> try_send_waking(T value, bool wake) {
        std::unique_lock lock(state_->mutex);
        if (!state_->receiver_alive)
            return std::unexpected(SendError<T>{SendErrorKind::Disconnected, std::move(value)});
        if (!has_room()) return std::unexpected(SendError<T>{SendErrorKind::Full, std::move(value)});
        state_->queue.push_back(std::move(value));
        std::shared_ptr<const Wakeup> waker = wake ? state_->waker : nullptr;
        lock.unlock();
        state_->readable.notify_one();
        if (waker) waker->signal();
        return {};
    }
    void release() {
        if (!state_) return;
        bool last;
        std::shared_ptr<const Wakeup> waker;
        {
            std::lock_guard lock(state_->mutex);
            last = --state_->senders == 0;
            if (last) waker = state_->waker;
        }
        if (last) state_->readable.notify_all();
        if (waker) waker->signal();
        state_.reset();
    }
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Receiver() { release(); }

    std::expected<T, RecvError> try_recv() {
        std::unique_lock lock(state_->mutex);
        return take(lock);
    }

    std::expected<T, RecvError> recv() {
        std::unique_lock lock(state_->mutex);
        state_->readable.wait(lock, [&] { return !state_->queue.empty() || state_->senders == 0; });
        return take(lock);
    }

    template <typename Rep, typename Period>
    std::expected<T, RecvError> recv_for(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(state_->mutex);
        bool ready = state_->readable.wait_for(
            lock, timeout, [&] { return !state_->queue.empty() || state_->senders == 0; });
        if (!ready) return std::unexpected(RecvError::Timeout);
        return take(lock);
    }

    // From now on every send, and the last sender's going, signals `waker`.
    void set_waker(std::shared_ptr<const Wakeup> waker) {
        std::lock_guard lock(state_->mutex);
        state_->waker = std::move(waker);
    }

    // True once every sender has gone (values may still be queued).
    bool senders_gone() const {
        std::lock_guard lock(state_->mutex);
        return state_->senders == 0;
    }

    // Messages queued now (a snapshot; senders may add more at once).
    size_t pending() const {
        std::lock_guard lock(state_->mutex);
        return state_->queue.size();
    }

private:
    std::expected<T, RecvError> take(std::unique_lock<std::mutex>& lock) {
        if (state_->queue.empty())
            return std::unexpected(state_->senders == 0 ? RecvError::Disconnected : RecvError::Empty);
        T value = std::move(state_->queue.front());
        state_->queue.pop_front();
        lock.unlock();
        state_->writable.notify_one();
        return value;
    }
    void release() {
        if (!state_) return;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            state_->queue.clear();
        }
        state_->writable.notify_all();
        state_.reset();
    }
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

// A channel that holds at most `capacity` messages (at least 1).
template <typename T>
std::pair<Sender<T>, Receiver<T>> make_bounded_channel(size_t capacity) {
    auto state = std::make_shared<detail::ChannelState<T>>();
    state->capacity = capacity == 0 ? 1 : capacity;
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace nembra::platform
