/*
 * Flattens the diagnostics of the given buffers into self-contained entries, lets a query narrow
 * them, and draws the list with a preview of the selected one. Entries hold their own text, a
 * buffer id and a byte offset rather than pointers, so the list does not depend on the buffers or
 * the manager after it is collected. Drawing and the list area query both take their rectangles
 * from one layout function, which keeps a cursor placed from that area in line with the drawn
 * query. Key handling either leaves the picker open or destroys it and sets the mode to Normal.
 */
#include "app/src/diagnostics/diagnostics_picker.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "app/src/view/diagnostic_severity.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"

namespace nembra::app {
namespace {

// The result is a view into the message, so it must not outlive it. A message of "a\r\nb" gives
// "a"; without a line feed the message comes back unchanged, even with a trailing carriage return.
std::string_view first_line(std::string_view message) {
    const std::size_t end = message.find('\n');
    if (end == std::string_view::npos) return message;
    std::string_view line = message.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// Side by side the list and the preview take the whole inner height: this panel has no footer.
PickerPreviewLayout layout_of(core::Rect area, std::uint16_t preview_split) {
    PickerPreviewLayout layout = split_picker_preview_layout(picker_panel_inner_area(area), preview_split);
    // The row set aside for a footer goes to both panes, so a list of 10 rows becomes 11. Clearing
    // the footer afterwards keeps the layout from claiming that row twice.
    if (layout.footer) {
        layout.list.height = sat_add_u16(layout.list.height, 1);
        layout.preview.height = sat_add_u16(layout.preview.height, 1);
        layout.footer.reset();
    }
    return layout;
}

void draw_list(tui::Frame& frame, core::Rect list, const DiagnosticsPicker& picker, const Theme& theme) {
    if (list.width == 0 || list.height == 0) return;
    const tui::Style normal = picker_header_style(theme);
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(list.x, list.width), frame.width);
    fill_rect(frame, core::Rect{list.x, list.y, list.width, 1}, normal);
    draw_text(frame, list.x, list.y, right, "> " + picker.query(), normal);
    // The query line takes the first row, so a list 10 high shows 9 entries.
    const std::size_t rows = sat_sub_u16(list.height, 1);
    const std::size_t selected = picker.selected_position();
    const std::size_t shown = picker.shown().size();
    const std::size_t first = list_scroll_start(selected, rows);
    const auto entries = core::picker_shown_entries(picker, first, std::min(shown, first + rows));
    for (std::size_t r = 0; r < rows; ++r) {
        const auto y = static_cast<std::uint16_t>(list.y + 1 + r);
        // The second test matters when the query matches nothing: a selected position of 0 would
        // otherwise highlight an empty first row.
        const bool is_selected = first + r == selected && selected < shown;
        const tui::Style plain = style_of(normal.fg, normal.bg);
        const tui::Style style = is_selected ? selected_row_style(theme, plain) : plain;
        fill_rect(frame, core::Rect{list.x, y, list.width, 1}, style);
        // Skipped only after the fill above, so rows past the last entry are still painted and
        // nothing from underneath shows through.
        if (r >= entries.size()) continue;
        const std::vector<std::uint32_t> matches = core::picker_match_indices(picker, first + r);
        draw_picker_text(frame, sat_add_u16(list.x, 1), y, right, entries[r]->row_text, style,
                         theme.highlight_foreground, matches, theme.separator, false, 0);
    }
}

void draw_preview(tui::Frame& frame, core::Rect pane, const DiagnosticsPicker& picker, const Theme& theme) {
    if (pane.width == 0 || pane.height == 0) return;
    const tui::Style normal = picker_header_style(theme);
    fill_rect(frame, pane, normal);
    const std::uint16_t x = sat_add_u16(pane.x, 1);
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(pane.x, pane.width), frame.width);
    const DiagnosticEntry* e = core::picker_selected(picker);
    if (!e) {
        draw_text(frame, x, pane.y, right, "No matching diagnostic", normal);
        return;
    }
    const OptColor heading = severity_color(theme, e->severity);
    draw_text(frame, x, pane.y, right, severity_word(e->severity), style_of(heading ? heading : normal.fg, normal.bg, true));
    std::uint16_t y = sat_add_u16(pane.y, 1);
    // The place line is given up first when space is short. A pane 4 high has the severity, the
    // place and 2 message rows; one 3 high drops the place and still has 2 message rows.
    if (pane.height >= 4) {
        draw_text(frame, x, y, right, fmt::format("{}:{}:{}", e->name, e->line, e->column), normal);
        y = sat_add_u16(y, 1);
    }
    // Two columns less than the pane, because the text starts one column in and leaves one free on
    // the right: a pane 40 wide wraps at 38.
    for (const std::string& line : wrap_text_to_width(e->message, sat_sub_u16(pane.width, 2))) {
        // Cuts off a message longer than the pane. In a pane one row high this stops at once,
        // leaving only the severity.
        if (y >= pane.y + pane.height) break;
        draw_text(frame, x, y, right, line, normal);
        y = sat_add_u16(y, 1);
    }
}

void draw_separator(tui::Frame& frame, const PickerPreviewLayout& layout, const Theme& theme) {
    const tui::Style style = style_of(theme.separator, picker_header_style(theme).bg);
    if (layout.side_by_side) {
        // The line is drawn just outside the list, in the column right after it or, when stacked,
        // in the row above the preview, so the layout has to keep that column or row free.
        const std::uint16_t x = sat_add_u16(layout.list.x, layout.list.width);
        for (std::uint16_t y = layout.list.y; y < layout.list.y + layout.list.height; ++y)
            tui::set_cell(frame, x, y, tui::Cell{"\u2502", style});
    } else if (layout.preview.height > 0) {
        const std::uint16_t y = sat_sub_u16(layout.preview.y, 1);
        for (std::uint16_t x = layout.list.x; x < layout.list.x + layout.list.width; ++x)
            tui::set_cell(frame, x, y, tui::Cell{"\u2500", style});
    }
}

}  // namespace

std::vector<DiagnosticEntry> collect_diagnostic_entries(std::span<const core::Buffer> buffers,
                                                        const core::LspManager* manager) {
    std::vector<DiagnosticEntry> out;
    if (!manager) return out;
    for (const core::Buffer& buffer : buffers) {
        const std::vector<core::Diagnostic>* list = core::buffer_diagnostics(*manager, buffer.id());
        if (!list || list->empty()) continue;
        const std::string name = buffer_display_name(buffer);
        // Read by the same index as the diagnostics below, so it must hold one offset per
        // diagnostic in the same order.
        const std::vector<std::uint64_t> starts = core::diagnostic_start_bytes(*manager, buffer);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const core::Diagnostic& d = (*list)[i];
            DiagnosticEntry e;
            e.name = name;
            e.message = d.message;
            e.severity = d.severity;
            e.buffer_id = buffer.id();
            e.target = starts[i];
            e.line = d.range.start.line + 1;
            e.column = d.range.start.character.value() + 1;
            e.row_text = fmt::format("{} {}:{}:{}  {}", severity_icon(d.severity), name, e.line, e.column,
                                     first_line(d.message));
            out.push_back(std::move(e));
        }
    }
    return out;
}

DiagnosticsPicker new_diagnostics_picker(std::vector<DiagnosticEntry> entries, std::string query) {
    DiagnosticsPicker picker = core::new_picker<DiagnosticEntry>(
        std::move(entries), [](const DiagnosticEntry& e) -> std::string_view { return e.row_text; });
    // Set once the entries are in place, so the picker opens already narrowed by the given query.
    picker_set_query(picker, std::move(query));
    return picker;
}

std::optional<DiagnosticJump> handle_diagnostics_picker_key(std::optional<DiagnosticsPicker>& picker,
                                                            const tui::KeyEvent& key, Mode& mode, std::size_t page) {
    if (!picker) {
        mode = Mode::Normal;
        return std::nullopt;
    }
    switch (apply_list_key(*picker, key, page)) {
        case ListKey::Enter: {
            std::optional<DiagnosticJump> jump;
            // The jump is filled in before the reset, because e points into the picker. If no
            // entry matches, Enter still closes the picker and returns no jump.
            if (const DiagnosticEntry* e = core::picker_selected(*picker)) jump = DiagnosticJump{e->buffer_id, e->target};
            picker.reset();
            mode = Mode::Normal;
            return jump;
        }
        case ListKey::Esc:
            picker.reset();
            mode = Mode::Normal;
            return std::nullopt;
        default: return std::nullopt;
    }
}

core::Rect diagnostics_picker_list_area(core::Rect area, std::uint16_t preview_split) {
    return layout_of(area, preview_split).list;
}

void render_diagnostics_picker(tui::Frame& frame, core::Rect area, const DiagnosticsPicker& picker,
                               const Theme& theme, std::uint16_t preview_split) {
    // The border takes a row or column on each side, so 3 is the least that leaves any room
    // inside.
    if (area.width < 3 || area.height < 3) return;
    draw_rounded_border(frame, picker_panel_area(area), picker_header_style(theme));
    const PickerPreviewLayout layout = layout_of(area, preview_split);
    draw_list(frame, layout.list, picker, theme);
    draw_separator(frame, layout, theme);
    draw_preview(frame, layout.preview, picker, theme);
}

}  // namespace nembra::app
