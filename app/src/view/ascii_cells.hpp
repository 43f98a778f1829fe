#pragma once
// Writing printable ASCII into cells a byte at a time, the common case of a pane's text and
// gutter: the symbol of each byte is made once per process and copied, which costs less than
// building it in place for every cell drawn.

#include <array>

#include "app/src/view/draw.hpp"

namespace nembra::app {

// Made before the first frame, so reading it needs no check that it is made.
inline const std::array<tui::Symbol, 128> kAsciiSymbols = [] {
    std::array<tui::Symbol, 128> out{};
    for (std::size_t c = 0x20; c < 0x7F; ++c) {
        const char text = static_cast<char>(c);
        out[c] = tui::Symbol(std::string_view(&text, 1));
    }
    return out;
}();

// `put_in_cell` for a printable ASCII byte: a zero-width mark drawn there before stays in front.
// A blank, what a cell of a fresh frame holds, is told by one comparison of the whole symbol.
inline void put_ascii_in_cell(tui::Cell& cell, char byte, const tui::Style& style) {
    const tui::Symbol& held = cell.symbol;
    if (held == kAsciiSymbols[' '] || (held.size() == 1 && core::is_printable_ascii(held[0])))
        cell.symbol = kAsciiSymbols[static_cast<unsigned char>(byte) & 0x7F];
    else
        put_in_cell(cell, std::string_view(&byte, 1), style);
    cell.style = style;
}

}  // namespace nembra::app
