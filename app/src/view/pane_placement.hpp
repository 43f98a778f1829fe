#pragma once
// Where a pane's last walk down its lines placed each of them, kept with what the placement was
// worked out from. A frame that draws only the lines a cursor move changed, and the check that the
// cursor is still in view, take a line's rows from here instead of counting every line above it,
// but only while every input is as it was: the same text, view, rectangle, wrap and hints.

#include <cstdint>
#include <span>
#include <vector>

#include "app/src/view/line_layout.hpp"
#include "core/src/buffer.hpp"
#include "core/src/rect.hpp"

namespace nembra::app {

// Everything the rows of a pane's lines depend on besides the inlays on them. A pane whose lines a
// rendering projection or a preview replaces keeps no placement.
struct PlacementInputs {
    core::BufferId buffer;
    std::uint64_t buffer_version = 0;
    std::uint64_t top = 0, top_row = 0;
    core::Rect rect;
    std::uint64_t left = 0;  // the column the view starts at without soft wrap
    bool soft_wrap = true;
    std::uint32_t tab_width = 4;
    friend bool operator==(const PlacementInputs&, const PlacementInputs&) = default;
};

struct PlacedLine {
    std::uint64_t line = 0;
    std::int64_t row_offset = 0;  // the pane row of its row 0: below 0 for a top line scrolled by rows
    std::size_t rows = 1;         // as its layout counts them (of a long line, at least those shown)
    bool plain = false;           // printable ASCII in one row, drawn straight from its text
};

class PanePlacement {
public:
    // A new placement of the lines from the top down; the kept one is forgotten.
    void begin(const PlacementInputs& inputs);
    void add(const PlacedLine& line) { lines_.push_back(line); }
    // The placement is whole: kept, with the inlays that lie on its lines (`from`..`to`, the bytes
    // of the first line's start to the last line's end).
    void finish(std::span<const InlayText> inlays, std::uint64_t from, std::uint64_t to);
    void forget();
    // The lines kept, from the top down, when they were placed from exactly these inputs and
    // inlays; none otherwise.
    std::span<const PlacedLine> holding(const PlacementInputs& inputs, std::span<const InlayText> inlays) const;
    // A line of `lines` (from `holding`), or null when it was not placed.
    static const PlacedLine* find(std::span<const PlacedLine> lines, std::uint64_t line);
    // The line as placed from these inputs, where counting rows from the top line gives the same
    // row: not for a top line scrolled past its last row, which the walk shows from that last row.
    const PlacedLine* counted_line(const PlacementInputs& inputs, std::span<const InlayText> inlays,
                                   std::uint64_t line) const;

private:
    bool inlays_same(std::span<const InlayText> inlays) const;

    bool kept_ = false;
    PlacementInputs inputs_;
    std::vector<PlacedLine> lines_;
    std::vector<InlayText> inlays_;
    std::uint64_t from_ = 0, to_ = 0;
};

}  // namespace nembra::app
