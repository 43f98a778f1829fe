#include "app/src/outline/breadcrumb_bar.hpp"

#include <string_view>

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
    // The text piece by piece, as it was laid out: each separator in the panel's colours, each
    // crumb's label in its kind's colour. An icon is drawn apart from the rest of its label, which
    // is then most often plain ASCII, drawn without finding its graphemes.
    const std::string_view text = crumbs.text;
    std::size_t byte = 0;
    std::uint16_t column = bar.x;
    auto separator = [&](std::size_t end) {
        if (end > byte) draw_text(frame, column, bar.y, right, text.substr(byte, end - byte), panel);
    };
    for (const core::BreadcrumbSegment& segment : crumbs.segments) {
        separator(segment.text_start);
        const core::SymbolKindLook& look = core::symbol_kind_look(segment.kind);
        tui::Style style = panel;
        style.fg = capture_color(theme, look.capture);
        if (!style.fg) style.fg = theme.panel_foreground;
        style.bold = segment.last;
        const std::string_view label = segment.label;
        // Before a space a grapheme always ends: the two parts are laid out as the whole label.
        const bool icon_first = segment.kind != core::SymbolKind::File && !look.icon.empty() &&
                                label.size() > look.icon.size() && label.starts_with(look.icon) &&
                                label[look.icon.size()] == ' ';
        if (icon_first) {
            const std::uint16_t after = draw_text(frame, segment.start_column, bar.y, right, look.icon, style);
            draw_text(frame, after, bar.y, right, label.substr(look.icon.size()), style);
        } else {
            draw_text(frame, segment.start_column, bar.y, right, label, style);
        }
        byte = segment.text_start + label.size();
        column = segment.end_column;
    }
    separator(text.size());
}

}  // namespace nembra::app
