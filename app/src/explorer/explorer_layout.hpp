#pragma once
// The explorer area's geometry: the tab bar on the top row, one or two content columns that
// share their common border, the footer row; and the split ratio keys.

#include <cstdint>
#include <optional>

#include "core/src/direction.hpp"
#include "core/src/rect.hpp"

namespace nembra::app {

struct ExplorerSplitLayout {
    core::Rect first;
    core::Rect second;
    core::Rect footer;
    std::uint16_t split = 0;  // the shared column, from the area's left edge; 0 with one column
    bool two_columns = false;
    friend bool operator==(const ExplorerSplitLayout&, const ExplorerSplitLayout&) = default;
};

// The split column of `ratio` per mille over an area `width` (at least 5) wide.
std::uint16_t explorer_split_column(std::uint16_t width, std::uint16_t ratio);
ExplorerSplitLayout explorer_preview_split_layout(core::Rect area, std::uint16_t ratio);
// A 50 per mille step of `ratio`, kept only when the drawn split moves; the new split column.
std::optional<std::uint16_t> adjust_explorer_preview_split(std::uint16_t& ratio, core::Rect area,
                                                           core::Direction direction);

}  // namespace nembra::app
