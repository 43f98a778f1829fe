#pragma once
// Screen geometry: rectangles of terminal cells on saturating 16-bit coordinates.

#include <algorithm>
#include <cstdint>

namespace nembra::core {

struct Rect {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr std::uint16_t sat_add_u16(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(a + b, 0xFFFF));
}
constexpr std::uint16_t sat_sub_u16(std::uint16_t a, std::uint16_t b) {
    return a > b ? static_cast<std::uint16_t>(a - b) : 0;
}

// Whether the cell (column, row) lies inside the rectangle (its far edges saturate).
constexpr bool rect_contains(const Rect& r, std::uint16_t column, std::uint16_t row) {
    return r.x <= column && column < sat_add_u16(r.x, r.width) && r.y <= row &&
           row < sat_add_u16(r.y, r.height);
}

}  // namespace nembra::core
