#pragma once
// Where the popups beside the text cursor go: under it when the whole list fits there, else on
// the side with more room (below on a tie), shrunk to it.

#include <cstddef>
#include <cstdint>

#include "core/src/rect.hpp"

namespace nembra::app {

struct CursorPopupRows {
    bool above = false;
    std::size_t rows = 0;  // 0: the popup is not drawn
};

// The item rows a popup of `count` items shows beside the cursor on row `cy` of `area`; none when
// the area is too narrow or the chosen side does not hold a border and one row.
CursorPopupRows cursor_popup_rows(core::Rect area, std::uint16_t cy, std::size_t count);

}  // namespace nembra::app
