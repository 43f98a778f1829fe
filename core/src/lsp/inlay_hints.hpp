#pragma once
// Inlay hints: the short texts a server asks to show inside a line (an inferred type after a
// name, a parameter's name before an argument). Once a turn `request_inlay_hints` collects the
// answers, moves the cached hints along with the user's edits so they stay on their text, and
// asks again for the whole focused document once its text or the focus changed and the typing
// settled. Answers for an older version of the text are dropped.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/change_log.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::core {

inline constexpr std::chrono::milliseconds kInlayHintFirstSettle{750};
inline constexpr std::chrono::milliseconds kInlayHintSettle{250};
inline constexpr std::chrono::milliseconds kInlayHintRetry{1500};

// `focused` is the focused window's buffer, one of `buffers`.
void request_inlay_hints(LspManager& manager, std::span<const Buffer> buffers, BufferId focused, bool enabled,
                         std::chrono::steady_clock::time_point now);

// The cached hints of the buffer when they match `version`, else none.
std::span<const DisplayInlayHint> buffer_inlay_hints(const LspManager& manager, BufferId buffer_id, uint64_t version);

// A type or parameter hint of the protocol, ready to draw; none for other kinds or no text.
std::optional<DisplayInlayHint> convert_inlay_hint(const nlohmann::json& hint, const Buffer& buffer);

// Moves the hints through one change: a type hint sticks to the character before it, a parameter
// hint to the one after it, and goes when that character goes. Sets `changed` when any moved or
// went.
void shift_inlay_hints_through_change(std::vector<DisplayInlayHint>& hints, const TextChange& change, bool& changed);

}  // namespace nembra::core
