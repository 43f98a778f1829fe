#pragma once
// What a test reads of a drawn frame: the symbols of a row's cells.

#include <cstdint>
#include <string>

#include "tui/src/frame.hpp"

namespace nembra::testing {

// The symbols of `count` cells of row y from column x0 (to the row end by default).
inline std::string row_text(const tui::Frame& f, std::uint16_t y = 0, std::uint16_t x0 = 0, std::uint16_t count = 0xFFFF) {
    std::string row;
    for (std::uint32_t x = x0; x < f.width && x < std::uint32_t{x0} + count; ++x)
        row += tui::cell_at(f, static_cast<std::uint16_t>(x), y).symbol;
    return row;
}

}  // namespace nembra::testing
