#include "tui/src/frame.hpp"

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
    frame.width = width;
    frame.height = height;
    frame.cells.assign(static_cast<size_t>(width) * height, Cell{});
    return frame;
}

Cell& cell_at(Frame& frame, uint16_t x, uint16_t y) { return frame.cells[checked_index(frame, x, y)]; }

const Cell& cell_at(const Frame& frame, uint16_t x, uint16_t y) {
    return frame.cells[checked_index(frame, x, y)];
}

void set_cell(Frame& frame, uint16_t x, uint16_t y, Cell cell) {
    frame.cells[checked_index(frame, x, y)] = std::move(cell);
}

}  // namespace nembra::tui

// Temporary until the shared segmentation lands.
#include <utf8proc.h>

namespace nembra::tui {

uint16_t grapheme_count(std::string_view text) {
    uint16_t count = 0;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0) {
            n = 1;
            cp = 0xFFFD;
        }
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state)) ++count;
        previous = cp;
        p += n;
        left -= n;
    }
    return count;
}

}  // namespace nembra::tui
