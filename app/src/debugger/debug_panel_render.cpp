/*
 * Paints the debug panel from top to bottom: a title row, a row of numbered tabs, the current
 * tab's rows and, on the last line, the key hints. The panel state arrives by value, so the
 * selection is clamped in a private copy and the caller's state stays as it was. Row texts are
 * asked of the debugger on each draw. A short area loses the hints first, then the tabs.
 */
#include "app/src/debugger/debug_panel_render.hpp"

#include <fmt/format.h>

#include "app/src/view/draw.hpp"

namespace nembra::app {
namespace {

tui::Style header_style(const Theme& theme) {
    return tui::Style{.bold = true, .fg = theme.panel_foreground, .bg = theme.panel_background};
}

// The highlight behind the current tab, with the status line's background as its text unless
// that reads too faintly on it.
tui::Style selected_tab_style(const Theme& theme) {
    tui::Style style{.bold = true, .fg = theme.panel_background, .bg = theme.accent()};
    // The accent may hold no color, and contrast can only be checked against a real background.
    if (style.bg) style.fg = readable_foreground(theme, theme.panel_background, *style.bg);
    return style;
}

// Fills the full width first, so that the style reaches past the end of a short text.
void draw_row(tui::Frame& frame, Rect area, std::uint16_t y, std::string_view text, const tui::Style& style) {
    fill_rect(frame, Rect{area.x, y, area.width, 1}, style);
    draw_text(frame, area.x, y, sat_add_u16(area.x, area.width), text, style);
}

}  // namespace

void render_debug_panel(tui::Frame& frame, Rect area, DebugPanelState panel, const DebuggerState& debugger,
                        const Theme& theme) {
    if (area.width == 0 || area.height == 0) return;
    const tui::Style rows_style{.fg = theme.foreground, .bg = theme.background};
    fill_rect(frame, area, rows_style);
    const tui::Style header = header_style(theme);
    const std::uint16_t right = sat_add_u16(area.x, area.width);
    draw_row(frame, area, area.y, debug_panel_title(debugger), header);

    if (area.height >= 2) {
        const std::uint16_t y = sat_add_u16(area.y, 1);
        fill_rect(frame, Rect{area.x, y, area.width, 1}, header);
        std::uint16_t x = area.x;
        const tui::Style selected = selected_tab_style(theme);
        for (std::size_t i = 0; i < kDebugPanelTabCount; ++i) {
            const auto tab = static_cast<DebugPanelTab>(i);
            // Labels count from 1 while the enum counts from 0: Stack, value 1, is shown as tab 2.
            const std::string label = fmt::format(" {}:{} ", i + 1, debug_tab_label(tab));
            draw_text(frame, x, y, right, label, tab == panel.tab ? selected : header);
            x = sat_add_u16(x, text_width(label));
        }
    }

    clamp_debug_panel_selection(panel, debugger, area.height);
    const DebugPanelRows& rows = panel.current();
    const std::uint64_t body = debug_panel_list_rows(area.height);
    for (std::uint64_t k = 0; k < body; ++k) {
        const std::uint64_t row = rows.offset + k;
        const auto y = static_cast<std::uint16_t>(area.y + 2 + k);
        tui::Style style = rows_style;
        if (row == rows.selected) style = selected_row_style(theme, style);
        auto text = debug_tab_row_text(panel.tab, debugger, row);
        // Past the tab's last row, the background filled at the start stays.
        if (!text) continue;
        draw_row(frame, area, y, *text, style);
    }

    if (area.height >= 4) draw_row(frame, area, static_cast<std::uint16_t>(area.y + area.height - 1), kDebugPanelHint, header);
}

}  // namespace nembra::app
