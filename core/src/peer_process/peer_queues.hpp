#pragma once
// The queues between a peer's thread and its owner: the owner takes without waiting, and the
// thread offers to bounded queues, holding back what finds one full for a later turn, so that
// nothing is dropped and nothing grows without limit.

#include <cstdint>
#include <expected>
#include <utility>

#include "platform/src/channel.hpp"

namespace nembra::core {

enum class TryRecv : uint8_t { Empty, Disconnected };

template <typename T>
std::expected<T, TryRecv> try_take(platform::Receiver<T>& rx) {
    auto got = rx.try_recv();
    if (got) return std::move(*got);
    return std::unexpected(got.error() == platform::RecvError::Disconnected ? TryRecv::Disconnected : TryRecv::Empty);
}

enum class Offered : uint8_t { Sent, Held, Closed };

// Offers `value` to the owner's queue; a full queue hands it back into `held`, to be offered
// again once the owner has made room.
template <typename T, typename Held>
Offered offer_or_hold(platform::Sender<T>& to, T value, Held& held) {
    auto sent = to.try_send(std::move(value));
    if (sent) return Offered::Sent;
    if (sent.error().kind != platform::SendErrorKind::Full) return Offered::Closed;
    held = std::move(sent.error().value);
    return Offered::Held;
}

}  // namespace nembra::core
