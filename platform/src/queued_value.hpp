#pragma once
// A receiver that may be absent, asked once without waiting.

#include <optional>
#include <utility>

#include "platform/src/channel.hpp"

namespace nembra::platform {

// The value queued in an optional receiver, if there is one by now.
template <typename T>
std::optional<T> take_if_queued(std::optional<Receiver<T>>& receiver) {
    if (!receiver) return std::nullopt;
    auto value = receiver->try_recv();
    if (!value) return std::nullopt;
    return std::move(*value);
}

}  // namespace nembra::platform
