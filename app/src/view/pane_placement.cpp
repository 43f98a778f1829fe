/*
 * Keeps the result of one walk down a pane and hands it back only while its inputs are unchanged.
 * A walk calls begin, adds its lines in order, then finish; until then holding returns nothing.
 * Lookups index that result by line number.
 */
#include "app/src/view/pane_placement.hpp"

#include <algorithm>

namespace nembra::app {

void PanePlacement::begin(const PlacementInputs& inputs) {
    kept_ = false;
    inputs_ = inputs;
    lines_.clear();
}

void PanePlacement::finish(std::span<const InlayText> inlays, std::uint64_t from, std::uint64_t to) {
    from_ = from;
    to_ = to;
    inlays_.clear();
    for (const InlayText& inlay : inlays)
        if (inlay.offset >= from && inlay.offset <= to) inlays_.push_back(inlay);
    // A walk that placed no line is not kept.
    kept_ = !lines_.empty();
}

void PanePlacement::forget() {
    kept_ = false;
    lines_.clear();
}

bool PanePlacement::inlays_same(std::span<const InlayText> inlays) const {
    std::size_t k = 0;
    for (const InlayText& inlay : inlays) {
        // A hint changed outside the placed lines leaves the placement valid.
        if (inlay.offset < from_ || inlay.offset > to_) continue;
        if (k == inlays_.size() || inlays_[k].offset != inlay.offset || inlays_[k].text != inlay.text) return false;
        ++k;
    }
    // Fewer than were kept means a hint has gone.
    return k == inlays_.size();
}

std::span<const PlacedLine> PanePlacement::holding(const PlacementInputs& inputs,
                                                   std::span<const InlayText> inlays) const {
    if (!kept_ || inputs != inputs_ || !inlays_same(inlays)) return {};
    // The span views lines_, so the next begin or forget invalidates it.
    return lines_;
}

const PlacedLine* PanePlacement::find(std::span<const PlacedLine> lines, std::uint64_t line) {
    if (lines.empty() || line < lines.front().line || line > lines.back().line) return nullptr;
    // The lines were placed one after another from the top.
    const PlacedLine& placed = lines[line - lines.front().line];
    return placed.line == line ? &placed : nullptr;
}

const PlacedLine* PanePlacement::counted_line(const PlacementInputs& inputs, std::span<const InlayText> inlays,
                                              std::uint64_t line) const {
    const std::span<const PlacedLine> placed = holding(inputs, inlays);
    // With top_row 5 on a line of 3 rows, the walk starts at row 2, but counting would start at 5.
    if (placed.empty() || placed.front().line != inputs.top || inputs.top_row >= placed.front().rows) return nullptr;
    return find(placed, line);
}

}  // namespace nembra::app
