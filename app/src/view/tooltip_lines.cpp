/*
 * Wraps plain strings as hover content without styling and hands them to draw_markdown_tooltip,
 * which does the placing, scrolling and drawing.
 */
#include "app/src/view/tooltip_lines.hpp"

namespace nembra::app {

std::optional<TooltipPlacement> draw_tooltip_lines(tui::Frame& frame, core::Rect area, std::uint16_t anchor_x,
                                                   std::uint16_t anchor_y, std::span<const std::string> lines,
                                                   std::uint64_t scroll, const Theme& theme) {
    HoverContent content;
    content.lines.assign(lines.begin(), lines.end());
    // Keeps line_spans as long as lines, with a default entry for each.
    content.line_spans.resize(content.lines.size());
    return draw_markdown_tooltip(frame, area, anchor_x, anchor_y, content, scroll, theme);
}

}  // namespace nembra::app
