#include "tui/src/frame.hpp"

#include "core/src/unicode.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::tui {
namespace {

size_t checked_index(const Frame& frame, uint16_t x, uint16_t y) {
    platform::invariant(x < frame.width && y < frame.height, "cell out of bounds");
    return static_cast<size_t>(y) * frame.width + x;
}

}  // namespace

Frame new_frame(uint16_t width, uint16_t height) {
    Frame frame;
    reset_frame(frame, width, height);
    return frame;
}

void reset_frame(Frame& frame, uint16_t width, uint16_t height) {
    frame.width = width;
    frame.height = height;
    frame.cells.resize(static_cast<size_t>(width) * height);
    // Run every turn over every cell: most cells hold one byte already, which is overwritten in
    // place rather than through the string's general assignment.
    for (Cell& cell : frame.cells) {
        if (cell.symbol.size() == 1) cell.symbol[0] = ' ';
        else cell.symbol.assign(1, ' ');
        cell.style = Style{};
    }
}

Cell& cell_at(Frame& frame, uint16_t x, uint16_t y) { return frame.cells[checked_index(frame, x, y)]; }

const Cell& cell_at(const Frame& frame, uint16_t x, uint16_t y) {
    return frame.cells[checked_index(frame, x, y)];
}

void set_cell(Frame& frame, uint16_t x, uint16_t y, Cell cell) {
    frame.cells[checked_index(frame, x, y)] = std::move(cell);
}

uint16_t grapheme_count(std::string_view text) {
    return static_cast<uint16_t>(core::count_graphemes(text));  // wraps above 65535
}

}  // namespace nembra::tui
