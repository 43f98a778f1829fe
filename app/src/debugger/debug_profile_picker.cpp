/*
 * Builds, drives and draws the picker that chooses a debug profile. Opening turns each choice into
 * a row with one text, which is both matched against the query and drawn, and moves the selection
 * to the remembered profile. Keys go through the shared list handling, and only Enter and Esc
 * close the picker. The kind of request given at opening is handed back with the chosen name.
 */
#include "app/src/debugger/debug_profile_picker.hpp"

#include <algorithm>

#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"

namespace nembra::app {
DebugProfilePicker open_debug_profile_picker(std::vector<DebugProfileChoice> choices, std::string_view remembered,
                                             DebugRequest kind) {
    std::vector<DebugProfileRow> rows;
    rows.reserve(choices.size());
    for (DebugProfileChoice& choice : choices) {
        // Has to be built before the choice is moved from: "web" with adapter "lldb" gives "web
        // adapter: lldb".
        std::string text = choice.name + "  adapter: " + choice.adapter;
        rows.push_back({std::move(choice), std::move(text)});
    }
    DebugProfilePicker out{
        core::new_picker<DebugProfileRow>(std::move(rows),
                                          [](const DebugProfileRow& row) -> std::string_view { return row.match_text; }),
        kind};
    const std::vector<std::uint32_t>& shown = out.picker.shown();
    // The selection is a position in the shown list, not an entry index, so the search walks shown
    // and looks each entry up through it. The first equal name wins; with no match the new
    // picker's own selection stays.
    for (std::size_t position = 0; position < shown.size(); ++position) {
        if (out.picker.entries()[shown[position]].choice.name == remembered) {
            out.picker.set_selected_position(position);
            break;
        }
    }
    return out;
}

std::optional<ChosenDebugProfile> handle_debug_profile_picker_key(const tui::KeyEvent& key, Mode& mode,
                                                                  std::optional<DebugProfilePicker>& picker,
                                                                  std::size_t page) {
    if (!picker) {
        // Leaves the picker's mode even though there is no picker to close.
        mode = Mode::Normal;
        return std::nullopt;
    }
    switch (apply_list_key(picker->picker, key, page)) {
        case ListKey::Enter: {
            std::optional<ChosenDebugProfile> chosen;
            // The name is copied before the reset below, which destroys the row it is read from.
            // With no row selected, Enter closes the picker and returns nothing.
            if (const DebugProfileRow* row = core::picker_selected(picker->picker))
                chosen = ChosenDebugProfile{row->choice.name, picker->kind};
            picker.reset();
            mode = Mode::Normal;
            return chosen;
        }
        case ListKey::Esc:
            picker.reset();
            mode = Mode::Normal;
            return std::nullopt;
        // Other keys have already had their effect in apply_list_key, and the picker stays open.
        default: return std::nullopt;
    }
}

void render_debug_profile_picker(tui::Frame& frame, core::Rect area, const DebugProfilePicker& picker,
                                 const Theme& theme) {
    if (area.height < 2 || area.width < 4) return;
    const std::uint16_t rows = list_panel_rows(area);
    const std::size_t selected = picker.picker.selected_position();
    const std::size_t first = list_scroll_start(selected, rows);
    const std::size_t shown = picker.picker.shown().size();
    std::optional<std::size_t> highlighted;
    // The highlight is relative to the first visible row: selected 12 with first 5 gives 7. With
    // an empty list nothing is highlighted.
    if (selected < shown) highlighted = selected - first;
    draw_list_panel(frame, area, picker.picker.query(), core::SearchIdle{}, highlighted, theme);
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(area.x, area.width), frame.width);
    const auto entries = core::picker_shown_entries(picker.picker, first, std::min(shown, first + rows));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        tui::Style style;
        if (highlighted == i) style = selected_row_style(theme, style);
        style.bold = true;
        const std::vector<std::uint32_t> matches = core::picker_match_indices(picker.picker, first + i);
        // Entries start two lines below the top of the area. The last argument is the code point
        // at which "adapter:" begins: for "web" it is 3 + 2 = 5.
        draw_picker_text(frame, sat_add_u16(area.x, 1), static_cast<std::uint16_t>(area.y + 2 + i), right,
                         entries[i]->match_text, style, theme.highlight_foreground, matches, theme.separator, true,
                         core::code_point_count(entries[i]->choice.name) + 2);
    }
}

}  // namespace nembra::app
