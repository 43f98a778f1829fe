/*
 * Draws the picker for files and open buffers, and turns key presses into changes of the search or
 * into an answer. Both halves work on one `core::FileSearch`: the renderer only reads its scope,
 * status, query and shown entries, while the key handler switches scope, edits the list and closes
 * the search. The handler opens nothing itself; on Enter it returns a path or a buffer id for the
 * caller to act on. The scope's numeric value indexes one table of tabs, which both the drawing
 * and the label lookup use.
 */
#include "app/src/picker/file_picker.hpp"

#include <array>
#include <string>

#include "app/src/view/draw.hpp"
#include "app/src/view/icon_catalog.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

using core::FilePickerScope;

// One scope tab; `rgb` colours the icon alone, while the label takes the panel's foreground.
struct ScopeTab {
    std::string_view label;
    char32_t icon;
    char ascii_icon;
    std::uint32_t rgb;
};

// The position in this table is the numeric value of the scope, so its order has to follow
// `FilePickerScope`.
constexpr std::array<ScopeTab, 5> kTabs = {{
    {"Workspace", U'\uF07B', 'd', 0x89b4fa},
    {"Git", U'\uE702', 'g', 0xf38ba8},
    {"Current", U'\uF07C', 'd', 0xa6e3a1},
    {"Recent", U'\uF1DA', 'h', 0xcba6f7},
    {"Buffer", U'\uF0F6', 'f', 0x6d8086},
}};

// Below this area width only the current tab is drawn. Each tab advances by its label plus 5
// columns, so all five take 14 + 8 + 12 + 11 + 11 = 56.
constexpr std::uint16_t kAllTabsWidth = 65;

// Splits a 0xRRGGBB value; the narrowing casts drop the higher bytes, so 0x89b4fa gives 0x89, 0xb4
// and 0xfa.
tui::Color rgb(std::uint32_t value) {
    return tui::Color::rgb(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                           static_cast<std::uint8_t>(value));
}

// The tabs from the left edge of the rule; returns the column after the last one and its gap.
std::uint16_t draw_scope_tabs(tui::Frame& frame, core::Rect area, FilePickerScope current, const Theme& theme) {
    const std::uint16_t y = area.y + 1;
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(area.x, area.width), frame.width);
    std::uint16_t x = area.x;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const auto scope = static_cast<FilePickerScope>(i);
        // Skipped tabs leave `x` alone, so the current one moves to the left edge.
        if (area.width < kAllTabsWidth && scope != current) continue;
        const ScopeTab& tab = kTabs[i];
        tui::Style style;
        style.fg = theme.panel_foreground;
        if (scope == current) {
            style.bold = true;
            style.bg = theme.selection_background;
        }
        const std::string icon = glyph_text(tab.icon, tab.ascii_icon);
        draw_text(frame, x, y, right, " " + icon + " " + std::string(tab.label) + " ", style);
        tui::Style icon_style = style;
        icon_style.fg = rgb(tab.rgb);
        // The icon is drawn a second time over the finished tab, in its own colour but with the
        // tab's background and weight.
        draw_text(frame, sat_add_u16(x, 1), y, right, icon, icon_style);
        // Three spaces and a one-column icon make the 4; "Git" thus fills 7 columns and the next
        // tab starts 8 further on.
        x = sat_add_u16(x, 4 + text_width(tab.label) + 1);  // the free rule column
    }
    return x;
}

void draw_file_row(tui::Frame& frame, core::Rect area, std::uint16_t y, const core::FileEntry& entry,
                   std::span<const std::uint32_t> matches, bool highlighted, const Theme& theme) {
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(area.x, area.width), frame.width);
    tui::Style row;
    if (highlighted) row = selected_row_style(theme, row);
    // A named local, because the icon lookup below takes a view into it.
    const std::string path = entry.path.string();
    const FileIcon icon =
        entry.path.empty() ? default_file_icon() : file_icon_for_path(std::optional<std::string_view>(path));
    tui::Style icon_style = row;
    icon_style.fg = icon.color;
    draw_text(frame, sat_add_u16(area.x, 1), y, right, glyph_text(icon.glyph, icon.ascii_glyph), icon_style);
    draw_picker_text(frame, sat_add_u16(area.x, 3), y, right, entry.label, row, theme.highlight_foreground, matches,
                     std::nullopt, false, 0);
}

}  // namespace

// Indexes without a bounds check: the scope must be one of the five in the table.
std::string_view file_picker_scope_label(FilePickerScope scope) { return kTabs[static_cast<std::size_t>(scope)].label; }

void render_file_picker(tui::Frame& frame, core::Rect area, const core::FileSearch& search, const Theme& theme) {
    if (area.height < 2 || area.width < 4) return;
    const std::uint16_t rows = list_panel_rows(area);
    const std::size_t selected = search.picker.selected_position();
    const std::size_t first = list_scroll_start(selected, rows);
    std::optional<std::size_t> highlighted;
    // Turns the list position into a row of the visible window: position 12 with `first` 5 is row
    // 7. An empty list leaves it unset, and no row then compares equal to it below.
    if (selected < search.picker.shown().size()) highlighted = selected - first;
    draw_list_panel(frame, area, search.picker.query(), search.status, highlighted, theme);

    std::uint16_t x = draw_scope_tabs(frame, area, search.scope, theme);
    if (core::is_directory_scope(search.scope)) {
        const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(area.x, area.width), frame.width);
        const OptionToggle chip{"^g", "ignored", search.show_ignored};
        x = sat_add_u16(x, 1);
        // Summed in 32 bits so that a large `x` can't wrap and make the full chip seem to fit.
        const bool compact = x + std::uint32_t{text_width(option_toggle_text(chip, false))} > right;
        draw_option_toggle(frame, x, area.y + 1, right, chip, compact, theme);
    }

    const auto entries = core::picker_shown_entries(search.picker, first, first + rows);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Matches are asked for by position in the whole shown list, hence `first + i`, while the
        // row on screen counts from `i`.
        const std::vector<std::uint32_t> matches = core::picker_match_indices(search.picker, first + i);
        draw_file_row(frame, area, static_cast<std::uint16_t>(area.y + 2 + i), *entries[i], matches,
                      highlighted == i, theme);
    }
}

FilePickerKeyResult handle_file_picker_key(const tui::KeyEvent& key, core::FileSearch& search, std::size_t page,
                                           const core::RepositoryRootLookup& repository_root) {
    FilePickerKeyResult result;
    if (key.code == tui::KeyCode::Tab) {
        core::switch_file_picker_scope(search, core::next_file_picker_scope(search.scope), repository_root);
        return result;
    }
    if (key.code == tui::KeyCode::BackTab) {
        core::switch_file_picker_scope(search, core::previous_file_picker_scope(search.scope), repository_root);
        return result;
    }
    // Taken before the list sees the key; with Alt held as well, the key goes on to the list
    // instead.
    if (key.code == tui::KeyCode::Char && key.character == U'g' && (key.modifiers & tui::modifier::Control) &&
        !(key.modifiers & tui::modifier::Alt)) {
        core::toggle_file_search_ignored(search);
        return result;
    }
    switch (apply_list_key(search.picker, key, page)) {
        case ListKey::Enter:
            if (const core::FileEntry* entry = core::picker_selected(search.picker)) {
                // An entry with a buffer id is answered by that id even when it has a path too.
                // The answer holds its own copy, so it outlives the search closed below.
                if (entry->buffer_id)
                    result.answer = SwitchBufferAnswer{*entry->buffer_id};
                else
                    result.answer = OpenPathAnswer{entry->path};
            }
            // Enter closes the picker just as Esc does, also with nothing selected; the answer
            // then stays empty.
            [[fallthrough]];
        case ListKey::Esc:
            core::close_file_search(search);
            result.closed = true;
            return result;
        default: return result;
    }
}

}  // namespace nembra::app
