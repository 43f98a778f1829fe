/*
 * Steps a split ratio in two ways: one works out the first pane's width before and after the step
 * and compares them, the other knows no area and only keeps the ratio within 0 to 1000.
 */
#include "app/src/view/pane_split.hpp"

#include <algorithm>

namespace nembra::app {
namespace {

constexpr std::uint16_t kSplitStep = 50;

// Rounds up, then holds both minimum widths: ratio 500 over 79 columns gives 40499 / 1000 = 40.
// The caller must first check that min_first + min_second <= f, since std::clamp is undefined when
// its bounds cross.
std::uint32_t first_width(std::uint16_t ratio, std::uint32_t f, std::uint32_t min_first,
                          std::uint32_t min_second) {
    const std::uint32_t r = std::min<std::uint32_t>(ratio, 1000);
    const std::uint32_t w = (r * f + 999) / 1000;
    return std::clamp(w, min_first, f - min_second);
}

}  // namespace

bool adjust_preview_split_ratio(std::uint16_t& ratio, core::Direction direction, core::Rect area,
                                std::uint16_t min_first, std::uint16_t min_second) {
    const std::uint32_t f = area.width == 0 ? 0 : area.width - 1u;
    if (f < core::sat_add_u16(min_first, min_second)) return false;
    if (direction == core::Direction::Up || direction == core::Direction::Down) return false;
    const std::uint32_t old_width = first_width(ratio, f, min_first, min_second);
    const std::uint16_t old_ratio = ratio;
    if (direction == core::Direction::Right)
        ratio = static_cast<std::uint16_t>(std::min(old_ratio + 50, 1000));
    else
        ratio = static_cast<std::uint16_t>(old_ratio >= 50 ? old_ratio - 50 : 0);
    if (ratio == old_ratio) return false;
    // Near a minimum the clamp hides a step: with 79 columns and min_first 24, ratios 200 and 150
    // both give 24, so 200 is put back.
    if (first_width(ratio, f, min_first, min_second) != old_width) return true;
    ratio = old_ratio;
    return false;
}

std::uint16_t step_preview_ratio(std::uint16_t ratio, core::Direction direction) {
    switch (direction) {
        case core::Direction::Right: return static_cast<std::uint16_t>(std::min<std::uint32_t>(ratio + kSplitStep, 1000));
        case core::Direction::Left: return ratio > kSplitStep ? static_cast<std::uint16_t>(ratio - kSplitStep) : 0;
        case core::Direction::Up:
        case core::Direction::Down: break;
    }
    return ratio;
}

}  // namespace nembra::app
