/*
 * Builds the palette state, turns keys into list movement, query edits or a replay, and draws the
 * popup. Each key goes through handle_palette_key to the shared list handling; on Enter the
 * selected entry reaches run_entry, which adds synthetic input to the caller's queue rather than
 * acting on the editor itself. palette_page_rows and palette_popup_rect both cap the height at 17,
 * and the renderer takes three lines off it for the borders and the query, so these numbers must
 * change together.
 */
#include "app/src/palette/command_palette.hpp"

#include <algorithm>

#include "app/src/editor/synthetic_queue.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"

namespace nembra::app {
namespace {

std::string_view entry_text(const PaletteEntry& e) { return e.text; }

// An entry is replayed only when its context maps to the mode the palette returns to. When both
// `keys` and `raw_key` are set, `keys` wins; with neither, nothing is queued.
void run_entry(const PaletteEntry& entry, Mode return_mode, std::deque<SyntheticInput>& queue,
               std::uint64_t& sequence) {
    const Mode target = palette_mode_for_code(entry.context);
    if (target != return_mode) return;
    if (entry.keys)
        queue_synthetic_keys(queue, sequence, *entry.keys, target);
    else if (entry.raw_key)
        queue_synthetic_key_event(queue, sequence, *entry.raw_key, target);
}

}  // namespace

PaletteState new_command_palette(const KeymapNode& keymap, std::span<const std::string> aliases,
                                 PaletteContext context, const std::string& query) {
    PaletteState state{core::new_picker<PaletteEntry>(build_palette_entries(keymap, aliases, context), entry_text),
                       palette_return_mode(context)};
    core::picker_set_query(state.picker, query);
    return state;
}

std::size_t palette_page_rows(std::uint16_t terminal_rows) {
    // 40 terminal rows give min(38, 17) - 3 = 14 list rows, 10 rows give 5, and 5 or fewer give 0.
    const std::size_t height = std::min<std::size_t>(sat_sub_u16(terminal_rows, 2), 17);
    return height > 3 ? height - 3 : 0;
}

void handle_palette_key(const tui::KeyEvent& key, Mode& mode, std::optional<PaletteState>& palette,
                        std::deque<SyntheticInput>& queue, std::uint64_t& sequence, std::size_t page) {
    if (!palette) {
        mode = Mode::Normal;
        return;
    }
    // `return_mode` lives inside the palette, so it is read before the reset destroys it.
    auto close = [&] {
        mode = palette->return_mode;
        palette.reset();
    };
    switch (apply_list_key(palette->picker, key, page)) {
        case ListKey::Esc: close(); break;
        case ListKey::Enter:
            if (const PaletteEntry* entry = core::picker_selected(palette->picker))
                run_entry(*entry, palette->return_mode, queue, sequence);
            // Closing comes last, because run_entry still reads from the palette; with no row
            // selected, Enter only closes.
            close();
            break;
        case ListKey::Moved:
        case ListKey::QueryEdited:
        case ListKey::NotHandled: break;
    }
}

std::optional<core::Rect> palette_popup_rect(core::Rect area) {
    const std::uint16_t room = sat_sub_u16(area.height, 2);
    // Its least width must fit, or the border would stand outside the area.
    if (room < 3 || area.width < 6) return std::nullopt;
    // A 120 by 40 area at the origin gives h 17 and w 98, so x is 22 / 2 = 11 and y is 23 / 3 = 7,
    // a little above the middle. In an area 6 wide, the max keeps w at 6 rather than 4.
    const std::uint16_t h = std::min<std::uint16_t>(room, 17);
    const std::uint16_t w = std::min<std::uint16_t>(std::max<std::uint16_t>(sat_sub_u16(area.width, 2), 6), 98);
    return core::Rect{sat_add_u16(area.x, sat_sub_u16(area.width, w) / 2),
                      sat_add_u16(area.y, sat_sub_u16(area.height, h) / 3), w, h};
}

void render_command_palette(tui::Frame& frame, core::Rect area, const core::Picker<PaletteEntry>& picker,
                            const Theme& theme) {
    const std::optional<core::Rect> popup = palette_popup_rect(area);
    if (!popup) return;
    const auto [x, y, w, h] = *popup;
    tui::Style frame_style;
    frame_style.fg = theme.panel_foreground;
    frame_style.bg = theme.panel_background;
    draw_rounded_border(frame, *popup, frame_style);
    const std::uint16_t inner_x = sat_add_u16(x, 1);
    const std::uint16_t inner_w = sat_sub_u16(w, 2);
    const std::uint16_t clip = sat_add_u16(x, sat_sub_u16(w, 1));
    fill_rect(frame, core::Rect{inner_x, sat_add_u16(y, 1), inner_w, 1}, frame_style);
    draw_text(frame, inner_x, sat_add_u16(y, 1), clip, "> " + picker.query(), frame_style);

    const std::size_t rows = h - 3;
    const std::size_t selected = picker.selected_position();
    const std::size_t shown = picker.shown().size();
    // Once the selection passes the first page it stays on the bottom row: with 14 rows, selection
    // 13 gives 0 and selection 20 gives 7, which shows positions 7 to 20.
    const std::size_t first = (h == 3 || selected + 1 < rows) ? 0 : selected + 1 - rows;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t position = first + r;
        const auto row_y = static_cast<std::uint16_t>(y + 2 + r);
        tui::Style row_style = frame_style;
        if (position == selected && selected < shown) row_style = selected_row_style(theme, row_style);
        // Rows past the last match are painted too, or what lies beneath would show inside the
        // popup.
        fill_rect(frame, core::Rect{inner_x, row_y, inner_w, 1}, row_style);
        if (position >= shown) continue;
        const PaletteEntry& entry = *core::picker_shown_entries(picker, position, position + 1).front();
        const std::vector<std::uint32_t> matches = core::picker_match_indices(picker, position);
        draw_picker_text(frame, sat_add_u16(x, 2), row_y, clip, entry.text, row_style, theme.highlight_foreground,
                         matches, theme.secondary_accent, entry.key_column.has_value(), entry.key_column.value_or(0));
    }
}

}  // namespace nembra::app
