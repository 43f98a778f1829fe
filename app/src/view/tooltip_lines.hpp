#pragma once
// Short plain messages (a copied path, say) in the same bordered float as the hover
// documentation, anchored at a screen cell.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/src/view/hover_float.hpp"

namespace nembra::app {

std::optional<TooltipPlacement> draw_tooltip_lines(tui::Frame& frame, core::Rect area, std::uint16_t anchor_x,
                                                   std::uint16_t anchor_y, std::span<const std::string> lines,
                                                   std::uint64_t scroll, const Theme& theme);

}  // namespace nembra::app
