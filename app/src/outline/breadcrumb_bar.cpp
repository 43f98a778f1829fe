#include "app/src/outline/breadcrumb_bar.hpp"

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
    draw_text(frame, bar.x, bar.y, right, crumbs.text, panel);
    for (const core::BreadcrumbSegment& segment : crumbs.segments) {
        tui::Style style = panel;
        style.fg = capture_color(theme, core::symbol_kind_look(segment.kind).capture);
        if (!style.fg) style.fg = theme.panel_foreground;
        style.bold = segment.last;
        draw_text(frame, segment.start_column, bar.y, right, segment.label, style);
    }
}

}  // namespace nembra::app
