#pragma once
// What follows every yank: the yanked ranges are highlighted for a while and the yanked text is
// copied to the system clipboard. The register keeps the text whether or not the copy works.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/src/clipboard/clipboard.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/operator.hpp"

namespace nembra::app {

struct YankHighlight {
    std::vector<core::ByteRange> ranges;
    std::chrono::steady_clock::time_point at;
    std::chrono::milliseconds duration{0};
    core::BufferId buffer_id;  // the buffer's unique id: the highlight outlives the turn
    uint64_t buffer_version = 0;
    friend bool operator==(const YankHighlight&, const YankHighlight&) = default;
};

inline constexpr std::string_view kYankClipboardContext =
    "yank was saved to the selected register, but clipboard write failed";

// Nothing without a yank. Otherwise the highlight is replaced (none when the duration is 0 or
// nothing was yanked) and the text goes to the clipboard; a failure is logged and shown.
void finish_yank(ClipboardAccess& clipboard, const std::optional<core::YankResult>& yank, core::BufferId buffer_id,
                 uint64_t buffer_version, std::chrono::milliseconds duration,
                 std::chrono::steady_clock::time_point now, std::optional<YankHighlight>& highlight,
                 std::optional<std::string>& status_message);

// Whether the highlight still shows at `now`, for the buffer (by id) at that version.
bool yank_highlight_visible(const YankHighlight& highlight, core::BufferId buffer_id, uint64_t buffer_version,
                            std::chrono::steady_clock::time_point now);

}  // namespace nembra::app
