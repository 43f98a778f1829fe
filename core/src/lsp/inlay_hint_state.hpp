#pragma once
// What the manager keeps of one buffer's inlay hints (see inlay_hints.hpp): the cached hints
// ready to draw and the request cycle that refreshes them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/src/lsp/client.hpp"

namespace nembra::core {

enum class InlayHintKind : uint8_t { Type, Parameter };

struct DisplayInlayHint {
    std::string text;  // the label with its padding spaces
    uint64_t offset = 0;
    InlayHintKind kind = InlayHintKind::Type;  // a type hint belongs to the text before it
    friend bool operator==(const DisplayInlayHint&, const DisplayInlayHint&) = default;
};

struct InlayHintState {
    std::optional<uint64_t> answered_version;  // of the last stored answer
    std::optional<uint64_t> hints_version;     // that the cached hints match; none: not valid
    std::vector<DisplayInlayHint> hints;       // by offset
    std::optional<PendingRequest> pending;
    uint64_t request_version = 0;
    std::chrono::steady_clock::time_point deadline;  // no request before it
    uint64_t seen_version = 0;
    bool retry_empty = true;  // a first empty answer is asked again once
};

}  // namespace nembra::core
