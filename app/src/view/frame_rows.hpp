#pragma once
// Which rows a frame draws. A frame drawn whole draws every row, over cells blanked before it
// began. A frame drawn over the cells of the last one presented draws again only the rows of some
// lines of the focused window, with the rows around them that a cursor move changes (its header
// row, the status row); each of those rows is blanked before it is drawn, and every other row
// keeps the cells the last frame left in it, colours and all. Either way the rows that are drawn
// are drawn by the same code: this only filters them, and notes the ones drawn again for the
// terminal, which then compares no other row with what it shows.

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

class FrameRows {
public:
    // Every row.
    FrameRows() = default;
    // Over the last frame: the rows of `lines` of the focused window (none when the cursor moved
    // along one line, which changes no cell of the pane), noted in `redrawn` when given.
    static FrameRows over_last(std::span<const std::uint64_t> lines, tui::RedrawnRows* redrawn) {
        FrameRows rows;
        rows.whole_ = false;
        rows.lines_ = lines;
        rows.redrawn_ = redrawn;
        return rows;
    }

    bool whole() const { return whole_; }
    // The focused window's lines drawn again over the last frame; empty for a whole frame.
    std::span<const std::uint64_t> lines() const { return lines_; }
    bool draws_line(std::uint64_t line) const { return whole_ || std::ranges::find(lines_, line) != lines_.end(); }
    // Before `row` is drawn: over the last frame's cells it is blanked and noted; a whole frame's
    // cells are blank already.
    void begin_row(tui::Frame& frame, core::Rect row) const {
        if (!whole_) blank_again(frame, row);
    }
    // Notes rows drawn again over the last frame's cells by code that blanks what it draws over.
    void drawn_again(std::uint16_t top, std::uint16_t count = 1) const {
        if (!whole_ && redrawn_) redrawn_->add(top, count);
    }

private:
    void blank_again(tui::Frame& frame, core::Rect row) const;

    bool whole_ = true;
    std::span<const std::uint64_t> lines_;
    tui::RedrawnRows* redrawn_ = nullptr;
};

}  // namespace nembra::app
