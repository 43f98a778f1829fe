#pragma once
// What every picker front-end shares: the two panel geometries (the list panel at the top of
// the screen, the bordered panel at the bottom), the list and preview split, row texts with
// their match highlights, the option chip and job status of a header row, query editing and
// the common list keys.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/src/view/draw.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/picker/picker_job.hpp"
#include "core/src/pop_grapheme.hpp"
#include "core/src/utf8.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct PickerPreviewLayout {
    Rect list;
    Rect preview;  // may have height 0
    bool side_by_side = false;
    std::optional<Rect> footer;  // only side by side
    friend bool operator==(const PickerPreviewLayout&, const PickerPreviewLayout&) = default;
};

// The bordered panel at the bottom of `area`: full width, a third of the height, at least 7 rows.
Rect picker_panel_area(Rect area);
// That panel less its border.
Rect picker_panel_inner_area(Rect area);
// The list's share is `ratio` per mille; below 60 columns the preview goes under the list.
PickerPreviewLayout split_picker_preview_layout(Rect area, std::uint16_t ratio);
// The page size of the bottom panel's list with a 450 per mille share.
std::uint16_t picker_page_rows(Rect area);

// The list panel at the top of the screen: a quarter of the height, at least 5 rows.
std::uint16_t list_panel_height(Rect area);
// Its list rows (three rows are the query row and two rules); the page of its key handler.
std::uint16_t list_panel_rows(Rect area);
// The first shown position drawn so that the selection stays on the last visible row.
std::size_t list_scroll_start(std::size_t selected, std::size_t rows);

// One cell per character whatever its width; characters at `match_positions` take the match
// colour, those from `dim_start` on the dim colour when `dim` is set.
void draw_picker_text(tui::Frame& frame, std::uint16_t x, std::uint16_t y, std::uint16_t end_column,
                      std::string_view text, const tui::Style& base, OptColor match_color,
                      std::span<const std::uint32_t> match_positions, OptColor dim_color, bool dim,
                      std::size_t dim_start);

struct OptionToggle {
    std::string_view key_label;
    std::string_view label;
    bool on = false;
};
// The chip's full or compact text (the caller picks compact when the full one does not fit).
std::string option_toggle_text(const OptionToggle& option, bool compact);
// Returns the column after the drawn text.
std::uint16_t draw_option_toggle(tui::Frame& frame, std::uint16_t x, std::uint16_t y, std::uint16_t end_column,
                                 const OptionToggle& option, bool compact, const Theme& theme);
// Right-aligned in a header row, one column kept free at the right; nothing while idle.
void draw_search_status(tui::Frame& frame, std::uint16_t row, std::uint16_t left, std::uint16_t right,
                        const core::SearchStatus& status, const Theme& theme);

// The query without its last word (and the white space after it).
std::string delete_query_word(std::string_view query);

// One place after (step 1) or before (step -1) `current` among `count` buffers, wrapping.
std::optional<std::size_t> cycle_buffer_index(std::size_t count, std::size_t current, int step);

// A horizontal rule "─" in the separator colour.
void draw_rule(tui::Frame& frame, std::uint16_t y, std::uint16_t x, std::uint16_t width, const Theme& theme);
// An icon in the glyph profile: the unicode glyph or its ASCII stand-in.
std::string glyph_text(char32_t unicode, char ascii);

// The header style of a picker's query row.
tui::Style picker_header_style(const Theme& theme);
// The list panel's frame: the query row, the rules and the cleared list rows with the
// selection's background; the front-end draws its rows and its tabs over it.
void draw_list_panel(tui::Frame& frame, Rect area, std::string_view query, const core::SearchStatus& status,
                     std::optional<std::size_t> highlighted_row, const Theme& theme);

// Moves the selection `step` rows down (up when negative), stopping at the first and last
// shown rows.
template <typename Entry>
void move_picker_selection(core::Picker<Entry>& picker, std::ptrdiff_t step) {
    const std::size_t count = picker.shown().size();
    const std::size_t last = count == 0 ? 0 : count - 1;
    const std::size_t at = std::min(picker.selected_position(), last);
    if (step < 0) {
        const auto back = static_cast<std::size_t>(-step);
        picker.set_selected_position(at < back ? 0 : at - back);
    } else {
        picker.set_selected_position(std::min(at + static_cast<std::size_t>(step), last));
    }
}

// What a common list key did to a picker.
enum class ListKey : std::uint8_t {
    NotHandled,  // the front-end's own key, or one to ignore
    Moved,
    QueryEdited,
    Enter,
    Esc,
};

// The common list keys: moves clamp at both ends and never wrap; every query edit refilters
// and selects the first row.
template <typename Entry>
ListKey apply_list_key(core::Picker<Entry>& picker, const tui::KeyEvent& key, std::size_t page) {
    using tui::KeyCode;
    const bool ctrl = key.modifiers & tui::modifier::Control;
    const bool alt = key.modifiers & tui::modifier::Alt;
    const std::size_t count = picker.shown().size();
    const std::size_t last = count == 0 ? 0 : count - 1;
    const std::size_t at = picker.selected_position();
    const std::size_t step = std::max<std::size_t>(page, 1);
    auto move_to = [&](std::size_t position) {
        picker.set_selected_position(std::min(position, last));
        return ListKey::Moved;
    };
    auto edit = [&](std::string query) {
        picker_set_query(picker, std::move(query));
        return ListKey::QueryEdited;
    };
    switch (key.code) {
        case KeyCode::Up: return move_to(at == 0 ? 0 : at - 1);
        case KeyCode::Down: return move_to(at + 1);
        case KeyCode::Home: return move_to(0);
        case KeyCode::End: return move_to(last);
        case KeyCode::PageUp: return move_to(at < step ? 0 : at - step);
        case KeyCode::PageDown: return move_to(at + step);
        case KeyCode::Enter: return ListKey::Enter;
        case KeyCode::Esc: return ListKey::Esc;
        case KeyCode::Backspace: {
            if (ctrl) return edit(delete_query_word(picker.query()));
            std::string query = picker.query();
            core::pop_grapheme(query);
            return edit(std::move(query));
        }
        case KeyCode::Char: {
            if (ctrl && !alt) {
                switch (key.character) {
                    case U'k': case U'p': return move_to(at == 0 ? 0 : at - 1);
                    case U'j': case U'n': return move_to(at + 1);
                    // What most terminals send for Ctrl+Backspace.
                    case U'h': return edit(delete_query_word(picker.query()));
                    default: return ListKey::NotHandled;
                }
            }
            if (ctrl || alt) return ListKey::NotHandled;
            std::string query = picker.query();
            core::append_utf8(query, key.character);
            return edit(std::move(query));
        }
        default: return ListKey::NotHandled;
    }
}

}  // namespace nembra::app
