/*
 * Blanks one row to the default style and notes it in `redrawn_`, if set.
 */
#include "app/src/view/frame_rows.hpp"

#include "app/src/view/draw.hpp"

namespace nembra::app {

void FrameRows::blank_again(tui::Frame& frame, core::Rect row) const {
    fill_rect(frame, row, tui::Style{});
    if (redrawn_) redrawn_->add(row.y, row.height);
}

}  // namespace nembra::app
