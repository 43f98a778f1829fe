#pragma once
// The split ratio of the two-pane full-screen surfaces, stepped from the keyboard.

#include <cstdint>

#include "core/src/direction.hpp"
#include "core/src/rect.hpp"

namespace nembra::app {

// Steps `ratio` (per mille of the area's width beside a one-column separator) by 50 to the
// Right or Left; whether the drawn split moved. A step that moves nothing is undone.
bool adjust_preview_split_ratio(std::uint16_t& ratio, core::Direction direction, core::Rect area,
                                std::uint16_t min_first, std::uint16_t min_second);
// The stored ratio moved by the same step (Right +50 up to 1000, Left −50 down to 0).
std::uint16_t step_preview_ratio(std::uint16_t ratio, core::Direction direction);

}  // namespace nembra::app
