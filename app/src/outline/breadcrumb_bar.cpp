#include "app/src/outline/breadcrumb_bar.hpp"

#include <optional>
#include <span>

#include "app/src/view/draw.hpp"
#include "core/src/symbol_kind.hpp"

namespace nembra::app {

void render_breadcrumb_bar(tui::Frame& frame, core::Rect bar, const core::Breadcrumbs& crumbs, const Theme& theme) {
    if (bar.width == 0 || bar.height == 0) return;
    tui::Style panel;
    panel.fg = theme.panel_foreground;
    panel.bg = theme.panel_background;
    fill_rect(frame, core::Rect{bar.x, bar.y, bar.width, 1}, panel);
    const std::uint16_t right = sat_add_u16(bar.x, bar.width);
    // One pass over the text: each crumb's label in its kind's colour, the separators in the
    // panel's.
    const std::span<const core::BreadcrumbSegment> segments = crumbs.segments;
    std::size_t next = 0;
    std::optional<tui::Style> label;  // the style of segments[next], once it is needed
    draw_text_styled(frame, bar.x, bar.y, right, crumbs.text,
                     [&](std::size_t offset, std::string_view) -> const tui::Style& {
                         while (next < segments.size() &&
                                offset >= segments[next].text_start + segments[next].label.size()) {
                             ++next;
                             label.reset();
                         }
                         if (next == segments.size() || offset < segments[next].text_start) return panel;
                         if (!label) {
                             label = panel;
                             label->fg = capture_color(theme, core::symbol_kind_look(segments[next].kind).capture);
                             if (!label->fg) label->fg = theme.panel_foreground;
                             label->bold = segments[next].last;
                         }
                         return *label;
                     });
}

}  // namespace nembra::app
