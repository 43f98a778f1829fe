#pragma once
// What a test reads of a drawn frame: the symbols of a row's cells, or of every row.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/src/frame.hpp"

namespace nembra::testing {

// The symbols of `count` cells of row y from column x0 (to the row end by default).
inline std::string row_text(const tui::Frame& f, std::uint16_t y = 0, std::uint16_t x0 = 0, std::uint16_t count = 0xFFFF) {
    std::string row;
    for (std::uint32_t x = x0; x < f.width && x < std::uint32_t{x0} + count; ++x)
        row += tui::cell_at(f, static_cast<std::uint16_t>(x), y).symbol;
    return row;
}

// Every row of the frame as text, for comparing whole screens.
inline std::vector<std::string> frame_rows(const tui::Frame& f) {
    std::vector<std::string> rows;
    for (std::uint16_t y = 0; y < f.height; ++y) rows.push_back(row_text(f, y));
    return rows;
}

}  // namespace nembra::testing
