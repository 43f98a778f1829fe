/*
 * Divides a screen area into a top row left free for the tab bar, one or two content columns and a
 * footer row, and moves the border between the columns. The layout and the step both get the
 * border from explorer_split_column, so a key press is judged by the column that is really drawn.
 * Nothing is kept here; the caller owns the ratio.
 */
#include "app/src/explorer/explorer_layout.hpp"

#include <algorithm>

namespace nembra::app {

std::uint16_t explorer_split_column(std::uint16_t width, std::uint16_t ratio) {
    const std::uint64_t product = static_cast<std::uint64_t>(std::min<std::uint16_t>(ratio, 1000)) * (width - 1u);
    if (product <= 1000) return 2;
    // Rounds up and leaves the second column at least 3 wide: width 80 at 500 gives 39500, so
    // column 40, and the largest possible is 77.
    return static_cast<std::uint16_t>(std::min<std::uint64_t>((product + 999) / 1000, width - 3u));
}

ExplorerSplitLayout explorer_preview_split_layout(core::Rect area, std::uint16_t ratio) {
    ExplorerSplitLayout out;
    if (area.height < 2) {
        // Too low for a tab bar and a footer: the rectangles get no height and sit at the area's
        // bottom edge, capped at 65535.
        const auto below = static_cast<std::uint16_t>(std::min<std::uint32_t>(area.y + area.height, 65535));
        out.first = core::Rect{area.x, below, 0, 0};
        out.second = core::Rect{area.x, below, 0, 0};
        out.footer = core::Rect{area.x, below, area.width, 0};
        return out;
    }
    const auto content = static_cast<std::uint16_t>(area.height - 2);
    const auto top = static_cast<std::uint16_t>(area.y + 1);
    out.footer = core::Rect{area.x, static_cast<std::uint16_t>(area.y + area.height - 1), area.width, 1};
    if (area.width < 5) {
        out.first = core::Rect{area.x, top, area.width, content};
        out.second = core::Rect{core::sat_add_u16(area.x, area.width), top, 0, content};
        return out;
    }
    out.two_columns = true;
    out.split = explorer_split_column(area.width, ratio);
    out.first = core::Rect{area.x, top, static_cast<std::uint16_t>(out.split + 1), content};
    // Both columns include the split column: at width 80 and split 40 they are 41 and 40 wide, 81
    // together.
    out.second = core::Rect{static_cast<std::uint16_t>(area.x + out.split), top,
                            static_cast<std::uint16_t>(area.width - out.split), content};
    return out;
}

std::optional<std::uint16_t> adjust_explorer_preview_split(std::uint16_t& ratio, core::Rect area,
                                                           core::Direction direction) {
    const std::uint16_t usable = area.width == 0 ? 0 : static_cast<std::uint16_t>(area.width - 1);
    if (usable < 4) return std::nullopt;
    const std::uint16_t before = explorer_split_column(area.width, ratio);
    std::uint16_t next = ratio;
    if (direction == core::Direction::Right) next = static_cast<std::uint16_t>(std::min(ratio + 50, 1000));
    if (direction == core::Direction::Left) next = static_cast<std::uint16_t>(std::max(ratio - 50, 0));
    if (next == ratio) return std::nullopt;
    const std::uint16_t after = explorer_split_column(area.width, next);
    // Rounding can hide a step: at width 10, ratios 500 and 550 both give column 5, so the ratio
    // stays 500.
    if (after == before) return std::nullopt;
    ratio = next;
    return after;
}

}  // namespace nembra::app
