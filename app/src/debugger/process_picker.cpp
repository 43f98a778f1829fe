/*
 * Turns process entries delivered by a background worker into a filterable list, and a keypress
 * into the chosen process. Opening builds the state and spawns the worker, each drain moves newly
 * arrived entries into the picker, and rendering only reads the state. Both parts of an entry
 * share one match text, so a single query covers both, and rendering splits the match positions
 * back over two screen rows.
 */
#include "app/src/debugger/process_picker.hpp"

#include <algorithm>

#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"

namespace nembra::app {
namespace {

void close_picker(Mode& mode, std::optional<ProcessPickerState>& state) {
    // The job is cancelled before the reset, because its handle lives inside the state that the
    // reset destroys.
    if (state) core::cancel_job(state->worker);
    state.reset();
    mode = Mode::Normal;
}

}  // namespace

ProcessRow process_row(core::ProcessEntry entry) {
    ProcessRow row;
    const std::string first = core::process_entry_first_part(entry);
    row.first_part_chars = core::code_point_count(first);
    row.match_text = first + "  " + core::process_entry_second_part(entry);
    // Moved last, since both text parts are read from the entry above. A first part of 5 code
    // points puts the second at code point 7, after the two joining spaces.
    row.entry = std::move(entry);
    return row;
}

ProcessPickerState open_process_picker(std::string profile_name) {
    ProcessPickerState state{
        std::nullopt,
        core::new_picker<ProcessRow>({}, [](const ProcessRow& row) -> std::string_view { return row.match_text; }),
        std::move(profile_name), core::SearchSearching{0}, 1};
    state.worker = core::spawn_process_list_worker(state.generation);
    return state;
}

void drain_process_list_results(ProcessPickerState& state) {
    std::vector<core::ProcessEntry> entries = core::drain_picker_job(
        state.worker, state.generation, state.status, "process listing worker stopped unexpectedly");
    if (entries.empty()) return;
    std::vector<ProcessRow> rows;
    rows.reserve(entries.size());
    for (core::ProcessEntry& entry : entries) rows.push_back(process_row(std::move(entry)));
    core::picker_append_items(state.picker, std::move(rows));
}

// Rounded down but at least 1: 9 list rows give 4, and 1 row gives 1.
std::size_t process_picker_page(std::uint16_t list_rows) { return std::max<std::size_t>(list_rows / 2, 1); }

void render_process_picker(tui::Frame& frame, core::Rect area, const ProcessPickerState& state, const Theme& theme) {
    if (area.height < 2 || area.width < 4) return;
    draw_list_panel(frame, area, state.picker.query(), state.status, std::nullopt, theme);
    const std::size_t visible = list_panel_rows(area) / 2;
    if (visible == 0) return;
    const std::size_t shown = state.picker.shown().size();
    const std::size_t selected = state.picker.selected_position();
    // Keeps the selection in view: with 5 visible, selections 0 to 4 start at 0 and selection 7
    // starts at 3. Testing first keeps the unsigned subtraction from wrapping.
    const std::size_t first = selected + 1 < visible ? 0 : selected - visible + 1;
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(area.x, area.width), frame.width);
    const auto rows = core::picker_shown_entries(state.picker, first, std::min(shown, first + visible));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ProcessRow& row = *rows[i];
        const auto y = static_cast<std::uint16_t>(area.y + 2 + 2 * i);
        tui::Style base;
        if (first + i == selected) base = selected_row_style(theme, base);
        fill_rect(frame, core::Rect{area.x, y, area.width, 2}, base);
        std::vector<std::uint32_t> upper, lower;
        // Match positions count code points over the whole match text. With a first part of 5,
        // position 3 stays in the upper row, 9 becomes 2 in the lower row, and the joining spaces
        // at 5 and 6 are dropped.
        const auto second_start = static_cast<std::uint32_t>(row.first_part_chars + 2);
        for (std::uint32_t at : core::picker_match_indices(state.picker, first + i)) {
            if (at < row.first_part_chars) upper.push_back(at);
            else if (at >= second_start) lower.push_back(at - second_start);
        }
        const std::string_view text = row.match_text;
        std::size_t first_bytes = 0;
        // The stored length is in code points but substr wants bytes, so the prefix is decoded
        // step by step; a two-byte letter adds 2.
        for (std::size_t c = 0; c < row.first_part_chars; ++c) first_bytes += core::decode_utf8(text, first_bytes).length;
        tui::Style entry_style = base;
        entry_style.fg = theme.foreground;
        entry_style.bold = true;
        draw_picker_text(frame, sat_add_u16(area.x, 1), y, right, text.substr(0, first_bytes), entry_style,
                         theme.highlight_foreground, upper, std::nullopt, false, 0);
        tui::Style dim_style = base;
        dim_style.fg = theme.separator;
        // The joining spaces are one byte each, hence the + 2; substr throws on a start past the
        // end, hence the min.
        draw_picker_text(frame, sat_add_u16(area.x, 3), static_cast<std::uint16_t>(y + 1), right,
                         text.substr(std::min(text.size(), first_bytes + 2)), dim_style, theme.highlight_foreground,
                         lower, std::nullopt, false, 0);
    }
}

std::optional<ProcessPick> handle_process_picker_key(const tui::KeyEvent& key, Mode& mode,
                                                     std::optional<ProcessPickerState>& state, std::size_t page) {
    if (!state) {
        mode = Mode::Normal;
        return std::nullopt;
    }
    switch (apply_list_key(state->picker, key, page)) {
        case ListKey::Enter: {
            // Filled in before closing, because row points into the state being destroyed. With
            // nothing selected it stays empty and the picker still closes.
            std::optional<ProcessPick> pick;
            if (const ProcessRow* row = core::picker_selected(state->picker))
                pick = ProcessPick{state->profile_name, row->entry.name, row->entry.pid};
            close_picker(mode, state);
            return pick;
        }
        case ListKey::Esc: close_picker(mode, state); return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace nembra::app
