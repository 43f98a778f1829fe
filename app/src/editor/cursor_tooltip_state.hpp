#pragma once
// What the cursor tooltip keeps between turns: the place it was asked for, the hover reply it
// waits for or shows, and where the cursor rests. Apart from the tooltip's requests and drawing,
// so that the view's state, and a feature that moves the view, hold it without those.

#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "app/src/view/hover_float.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::app {

struct TooltipAnchor {
    core::BufferId buffer_id;
    std::uint64_t cursor = 0;
    std::uint64_t version = 0;
    friend bool operator==(const TooltipAnchor&, const TooltipAnchor&) = default;
};

struct TooltipLoading {
    TooltipAnchor anchor;
    std::uint64_t diagnostics_revision = 0;
    core::PendingRequest request;
    std::vector<core::Diagnostic> diagnostics;
    HoverContent waiting;  // the diagnostics alone, shown until the reply
    std::optional<TooltipRows> rows;
};
struct TooltipShown {
    TooltipAnchor anchor;
    std::uint64_t diagnostics_revision = 0;
    HoverContent content;
    std::uint64_t scroll = 0;
    std::optional<TooltipRows> rows;  // as last drawn
};
using TooltipState = std::variant<std::monostate, TooltipLoading, TooltipShown>;

struct CursorTooltip {
    TooltipState state;
    // Where the cursor rests and since when; where a tooltip was last asked for.
    std::optional<TooltipAnchor> dwell_position;
    std::optional<std::chrono::steady_clock::time_point> dwell_since;
    std::optional<TooltipAnchor> requested_at;
    // Where the user dismissed one: no automatic tooltip until the place changes.
    std::optional<TooltipAnchor> suppressed_at;
};

}  // namespace nembra::app
