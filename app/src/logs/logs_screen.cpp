/*
 * Shows the log store as a filterable, searchable list and handles its keys. LogsScreen holds the
 * entries and a picker built from those that pass the level filter; a changed filter or new
 * entries replace the picker whole, carrying over the query text and the selected entry by
 * sequence number. Keys go to query_key while the query is edited and otherwise to list_key, which
 * can close the screen by emptying its slot. Rendering reads the screen without changing it, and
 * the query cursor repeats the tab row's width sums.
 */
#include "app/src/logs/logs_screen.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>

#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/pop_grapheme.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// Tab order, and the filters behind keys 1 to 4. cycle_filter looks a filter up here by its enum
// value, so this order and that of kTabLabels must follow the LogFilter enum.
constexpr std::array<LogFilter, 4> kFilterCycle = {LogFilter::All, LogFilter::Info, LogFilter::Warn,
                                                   LogFilter::Error};
constexpr std::array<std::string_view, 4> kTabLabels = {"All", "Info", "Warn", "Error"};
constexpr std::string_view kQueryLabel = " Query: /";
// Where the level field of a log line starts: after the 20 columns of the time and a blank.
constexpr std::uint16_t kLevelColumn = 21;

std::size_t filter_index(LogFilter filter) { return static_cast<std::size_t>(filter); }

bool passes(LogFilter filter, LogLevel level) {
    switch (filter) {
        case LogFilter::All: return true;
        case LogFilter::Info: return level == LogLevel::Info;
        case LogFilter::Warn: return level == LogLevel::Warn;
        case LogFilter::Error: return level == LogLevel::Error;
    }
    return true;
}

// Each row keeps its own copy of the entry and the formatted line, and the query is matched
// against that line. Rows are handed over in the order of `entries`.
core::Picker<LogRow> build_picker(const std::vector<LogEntry>& entries, LogFilter filter, std::string query) {
    std::vector<LogRow> rows;
    for (const LogEntry& entry : entries)
        if (passes(filter, entry.level)) rows.push_back({entry, format_log_line(entry)});
    auto picker = core::new_picker<LogRow>(std::move(rows), [](const LogRow& row) { return std::string_view(row.line); });
    core::picker_set_query(picker, std::move(query));
    return picker;
}

// The sequence number identifies an entry across rebuilds, where its position shifts with the
// filter and with new entries. Empty when nothing is selected.
std::optional<std::uint64_t> selected_sequence(const LogsScreen& screen) {
    const LogRow* row = core::picker_selected(screen.picker);
    return row ? std::optional(row->entry.sequence) : std::nullopt;
}

void set_query(LogsScreen& screen, std::string query) { core::picker_set_query(screen.picker, std::move(query)); }

void move_selection(LogsScreen& screen, std::ptrdiff_t step) { move_picker_selection(screen.picker, step); }

void cycle_filter(LogsScreen& screen, int step) {
    const std::size_t n = kFilterCycle.size();
    // Adding n first keeps a step of -1 from going below zero: from All, (0 + 4 - 1) % 4 is 3,
    // Error; from Error, a step of 1 gives 8 % 4, All again.
    set_logs_filter(screen, kFilterCycle[(filter_index(screen.filter) + n + step) % n]);
}

bool is_ctrl(const tui::KeyEvent& key) { return key.modifiers & tui::modifier::Control; }
bool is_alt(const tui::KeyEvent& key) { return key.modifiers & tui::modifier::Alt; }

// Takes the optional itself because Esc and q destroy the screen. `screen` dangles from
// slot.reset() on, so those branches return at once.
void list_key(const tui::KeyEvent& key, Mode& mode, std::optional<LogsScreen>& slot, std::size_t page,
              ClipboardAccess& clipboard, std::optional<std::string>& status) {
    LogsScreen& screen = *slot;
    const auto step = static_cast<std::ptrdiff_t>(std::max<std::size_t>(page, 1));
    switch (key.code) {
        case tui::KeyCode::Down: return move_selection(screen, 1);
        case tui::KeyCode::Up: return move_selection(screen, -1);
        case tui::KeyCode::PageDown: return move_selection(screen, step);
        case tui::KeyCode::PageUp: return move_selection(screen, -step);
        case tui::KeyCode::Home: return screen.picker.set_selected_position(0);
        case tui::KeyCode::End: {
            const std::size_t count = screen.picker.shown().size();
            // An empty list has no last row, and count - 1 would wrap around.
            return screen.picker.set_selected_position(count == 0 ? 0 : count - 1);
        }
        case tui::KeyCode::Tab:
            return cycle_filter(screen, key.modifiers & tui::modifier::Shift ? -1 : 1);
        case tui::KeyCode::BackTab: return cycle_filter(screen, -1);
        case tui::KeyCode::Esc:
            slot.reset();
            mode = Mode::Normal;
            return;
        case tui::KeyCode::Char: break;
        default: return;
    }
    if (is_alt(key)) return;
    // Letters act the same with or without Ctrl.
    const char32_t c = key.character;
    // Ctrl+1 or Ctrl+/ therefore does nothing, while Ctrl+Y copies like y.
    if (is_ctrl(key) && !(c >= U'a' && c <= U'z')) return;
    switch (c) {
        case U'j': return move_selection(screen, 1);
        case U'k': return move_selection(screen, -1);
        case U'1': case U'2': case U'3': case U'4':
            return set_logs_filter(screen, kFilterCycle[static_cast<std::size_t>(c - U'1')]);
        case U'/': screen.editing_query = true; return;
        case U'y': return copy_selected_log_entry(screen, clipboard, status);
        case U'q':
            slot.reset();
            mode = Mode::Normal;
            return;
        default: return;
    }
}

// Enter and Esc only end the editing: the query stays in force and the screen open. A further Esc
// then reaches list_key and closes it.
void query_key(const tui::KeyEvent& key, LogsScreen& screen) {
    switch (key.code) {
        case tui::KeyCode::Enter:
        case tui::KeyCode::Esc: screen.editing_query = false; return;
        case tui::KeyCode::Backspace:
            if (is_ctrl(key)) return set_query(screen, delete_query_word(screen.picker.query()));
            return pop_query_char(screen);
        case tui::KeyCode::Char: break;
        default: return;
    }
    if (is_alt(key)) return;
    if (is_ctrl(key)) {
        switch (key.character) {
            case U'j': return move_selection(screen, 1);
            case U'k': return move_selection(screen, -1);
            case U'u': return set_query(screen, "");
            // What most terminals send for Ctrl+Backspace.
            case U'h': return set_query(screen, delete_query_word(screen.picker.query()));
            default: break;
        }
    }
    std::string query = screen.picker.query();
    core::append_utf8(query, key.character);
    set_query(screen, std::move(query));
}

tui::Style popup_style(const Theme& theme) {
    tui::Style style;
    style.fg = theme.panel_foreground;
    style.bg = theme.panel_background;
    return style;
}

std::uint16_t clamp_u16(std::uint64_t v) { return static_cast<std::uint16_t>(std::min<std::uint64_t>(v, 0xFFFF)); }

void draw_tabs_row(tui::Frame& frame, core::Rect area, std::uint16_t right, const LogsScreen& screen,
                   const Theme& theme) {
    const std::uint16_t y = sat_add_u16(area.y, 1);
    const tui::Style row = popup_style(theme);
    fill_rect(frame, core::Rect{area.x, y, area.width, 1}, row);
    // x walks past each tab by its text width, which puts the query label 28 columns in.
    // logs_query_cursor_position adds up the same labels, so a change to this row must be made
    // there as well.
    std::uint16_t x = area.x;
    for (std::size_t i = 0; i < kTabLabels.size(); ++i) {
        const std::string tab = fmt::format("[{}] ", kTabLabels[i]);
        tui::Style style = row;
        if (i == filter_index(screen.filter)) {
            const tui::Color accent = theme.accent().value_or(tui::Color::named(tui::ColorKind::Reset));
            style.bold = true;
            style.bg = accent;
            style.fg = readable_foreground(theme, theme.panel_background, accent);
        }
        draw_text(frame, x, y, right, tab, style);
        x = clamp_u16(std::uint64_t{x} + text_width(tab));
    }
    draw_text(frame, x, y, right, std::string(kQueryLabel) + screen.picker.query(), row);
}

// A line cut into pieces of at most `width` columns, at least one piece: the selected entry is
// shown on as many rows as it takes, so a message longer than the screen is read whole.
std::vector<std::string_view> width_pieces(std::string_view text, std::size_t width) {
    std::vector<std::string_view> pieces;
    // With width 4, "abcdefghij" gives "abcd", "efgh" and "ij". The pieces are views into `text`,
    // so its owner must outlive them. A width of 0 skips the loop.
    while (!text.empty() && width > 0) {
        std::size_t used = 0;
        std::size_t bytes = 0;
        for (std::string_view g : core::graphemes(text)) {
            const auto w = static_cast<std::size_t>(std::max(core::grapheme_display_width(g), 0));
            // The first grapheme is taken even when it is wider than the row. Otherwise a
            // double-width character at width 1 would give an empty piece, nothing would be
            // removed and the loop would never end.
            if (bytes > 0 && used + w > width) break;
            used += w;
            // The end of g within text, found by address, which needs the graphemes to be views
            // into the same bytes.
            bytes = static_cast<std::size_t>(g.data() - text.data()) + g.size();
        }
        pieces.push_back(text.substr(0, bytes));
        text.remove_prefix(bytes);
    }
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

// Counts code points, not bytes or columns: the unit in which draw_continued_row shifts the match
// indices.
std::uint32_t char_count(std::string_view text) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += core::decode_utf8(text, i).length) ++n;
    return n;
}

tui::Style list_row_style(bool selected, const Theme& theme) {
    tui::Style style;
    style.fg = theme.foreground;
    return selected ? selected_row_style(theme, style) : style;
}

// A row after the selected entry's first: the next piece of its line, with the matches in it.
void draw_continued_row(tui::Frame& frame, core::Rect area, std::uint16_t y, std::uint16_t right,
                        std::string_view piece, std::span<const std::uint32_t> matches, std::uint32_t from,
                        const Theme& theme) {
    const tui::Style style = list_row_style(true, theme);
    fill_rect(frame, core::Rect{area.x, y, area.width, 1}, style);
    // Match indices count from the start of the whole line. With `from` 80, match 85 becomes 5 in
    // this piece, and match 70 is left out as it lies in an earlier row.
    std::vector<std::uint32_t> here;
    for (std::uint32_t m : matches)
        if (m >= from) here.push_back(m - from);
    draw_picker_text(frame, area.x, y, right, piece, style, theme.highlight_foreground, here, std::nullopt, false, 0);
}

void draw_list_row(tui::Frame& frame, core::Rect area, std::uint16_t y, std::uint16_t right, const LogRow* row,
                   std::span<const std::uint32_t> matches, bool selected, const Theme& theme) {
    const tui::Style style = list_row_style(selected, theme);
    fill_rect(frame, core::Rect{area.x, y, area.width, 1}, style);
    if (!row) return;
    draw_picker_text(frame, area.x, y, right, row->line, style, theme.highlight_foreground, matches, std::nullopt,
                     false, 0);
    // The level is drawn a second time, over the field already in the line, to give it its own
    // colour; match highlights under it are covered.
    tui::Style level = style;
    level.bold = true;
    switch (row->entry.level) {
        case LogLevel::Error: level.fg = theme.diagnostic_error; break;
        case LogLevel::Warn: level.fg = theme.diagnostic_warning; break;
        case LogLevel::Info: level.fg = theme.diagnostic_info; break;
    }
    // Indexed by the enum's value, so the order must follow LogLevel; the blanks pad each word to
    // five columns.
    static constexpr std::string_view kLevels[] = {"INFO ", "WARN ", "ERROR"};
    draw_text(frame, sat_add_u16(area.x, kLevelColumn), y, right, kLevels[static_cast<std::size_t>(row->entry.level)],
              level);
}

}  // namespace

std::string_view serialize_log_filter(LogFilter filter) {
    return state::EnumSpec<LogFilter>::words[filter_index(filter)];
}

LogsScreen open_logs_screen(const LogStore& store, std::string query, LogFilter filter) {
    LogSnapshot snapshot = store.since(0);
    // Built before the return below moves snapshot.entries into the screen; afterwards there would
    // be nothing left to copy.
    core::Picker<LogRow> picker = build_picker(snapshot.entries, filter, std::move(query));
    return LogsScreen{std::move(snapshot.entries), std::move(picker), store.path(), snapshot.last_sequence, false,
                      filter};
}

void rebuild_logs_picker(LogsScreen& screen, std::optional<std::uint64_t> selected, std::string query) {
    screen.picker = build_picker(screen.entries, screen.filter, std::move(query));
    if (!selected) return;
    // shown() holds indexes into entries(). An entry that the filter or query now hides, or that
    // is gone, is not found, and the selection stays where the new picker starts.
    const std::vector<std::uint32_t>& shown = screen.picker.shown();
    for (std::size_t position = 0; position < shown.size(); ++position) {
        if (screen.picker.entries()[shown[position]].entry.sequence == *selected) {
            screen.picker.set_selected_position(position);
            return;
        }
    }
}

void set_logs_filter(LogsScreen& screen, LogFilter filter) {
    if (filter == screen.filter) return;
    // Selection and query both live in the picker that the rebuild replaces, so they are read
    // first.
    const std::optional<std::uint64_t> selected = selected_sequence(screen);
    std::string query = screen.picker.query();
    screen.filter = filter;
    rebuild_logs_picker(screen, selected, std::move(query));
}

void refresh_logs_screen(LogsScreen& screen, const LogStore& store) {
    LogSnapshot snapshot = store.since(screen.last_sequence);
    if (snapshot.last_sequence == screen.last_sequence) return;
    const std::optional<std::uint64_t> selected = selected_sequence(screen);
    std::string query = screen.picker.query();

    // Fresh entries go in front of the held ones: after the stable sort the fresh copy of a
    // repeated sequence comes first, and unique keeps that one.
    std::vector<LogEntry> merged = std::move(snapshot.entries);
    merged.insert(merged.end(), std::make_move_iterator(screen.entries.begin()),
                  std::make_move_iterator(screen.entries.end()));
    // Highest sequence first, so the size limit below cuts the oldest. Holding 5, 4, 3 and
    // receiving 7, 6 gives 7, 6, 5, 4, 3; with oldest_sequence 4 the entry 3 is then dropped.
    std::ranges::stable_sort(merged, std::ranges::greater{}, &LogEntry::sequence);
    auto duplicates = std::ranges::unique(merged, {}, &LogEntry::sequence);
    merged.erase(duplicates.begin(), duplicates.end());
    std::erase_if(merged, [&](const LogEntry& e) { return e.sequence < snapshot.oldest_sequence; });
    if (merged.size() > kMaxLogEntries) merged.resize(kMaxLogEntries);

    screen.entries = std::move(merged);
    screen.last_sequence = snapshot.last_sequence;
    rebuild_logs_picker(screen, selected, std::move(query));
}

void copy_selected_log_entry(const LogsScreen& screen, ClipboardAccess& clipboard,
                             std::optional<std::string>& status) {
    const LogRow* row = core::picker_selected(screen.picker);
    if (!row) {
        status = "E: no log entry selected";
        return;
    }
    if (auto written = write_system_clipboard(clipboard, row->line); !written) {
        std::string message;
        report_clipboard_error("log entry copy failed", written.error(), message);
        status = std::move(message);
        return;
    }
    status = "Copied selected log entry";
}

void pop_query_char(LogsScreen& screen) {
    if (screen.picker.query().empty()) return;
    std::string query = screen.picker.query();
    // Removes a whole grapheme, so a letter goes together with its combining accents.
    core::pop_grapheme(query);
    set_query(screen, std::move(query));
}

void logs_screen_handle_key(const tui::KeyEvent& key, Mode& mode, std::optional<LogsScreen>& slot, std::size_t page,
                            ClipboardAccess& clipboard, std::optional<std::string>& status) {
    // Without a screen the key is used up by going back to Normal mode.
    if (!slot) {
        mode = Mode::Normal;
        return;
    }
    if (slot->editing_query) query_key(key, *slot);
    else list_key(key, mode, slot, page, clipboard, status);
}

void render_logs_screen(tui::Frame& frame, core::Rect area, const LogsScreen& screen, const Theme& theme) {
    if (area.width == 0 || area.height == 0) return;
    // First column past the drawable part, cut to the frame when the area reaches beyond it.
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(area.x, area.width), frame.width);

    tui::Style title = popup_style(theme);
    title.bold = true;
    fill_rect(frame, core::Rect{area.x, area.y, area.width, 1}, title);
    const std::string path = screen.log_path ? screen.log_path->string() : "(logging disabled)";
    draw_text(frame, area.x, area.y, right,
              fmt::format(" Logs - {} - {}/{} entries", path, screen.picker.shown().size(), screen.entries.size()),
              title);
    if (area.height < 2) return;

    draw_tabs_row(frame, area, right, screen, theme);
    if (area.height < 3) return;

    tui::Style rule;
    rule.fg = theme.separator;
    const std::uint16_t rule_y = sat_add_u16(area.y, 2);
    for (std::uint16_t x = area.x; x < right; ++x) tui::set_cell(frame, x, rule_y, tui::Cell{"-", rule});

    // Title, tabs, rule and footer take four rows: height 24 leaves 20 for the list. At height 4
    // the footer gives way to one list row, and at 3 there is none.
    const std::uint16_t rows = area.height >= 5 ? area.height - 4 : (area.height == 4 ? 1 : 0);
    const std::size_t selected = screen.picker.selected_position();
    const LogRow* chosen = core::picker_selected(screen.picker);
    const std::vector<std::string_view> pieces =
        chosen ? width_pieces(chosen->line, static_cast<std::size_t>(right - area.x)) : std::vector<std::string_view>{};
    // The selected entry's rows stay on screen: the list scrolls as if they were one.
    const std::size_t taken = std::min<std::size_t>(std::max<std::size_t>(pieces.size(), 1), rows);
    // With 20 rows and a selected entry of 3 pieces the height passed is 18, which keeps two rows
    // free for its continuations. `taken` is at most `rows`, so the subtraction cannot wrap.
    const std::size_t first = list_scroll_start(selected, rows == 0 ? 0 : rows - taken + 1);
    const std::vector<const LogRow*> shown = core::picker_shown_entries(screen.picker, first, first + rows);
    const auto end_y = static_cast<std::uint16_t>(area.y + 3 + rows);
    auto y = static_cast<std::uint16_t>(area.y + 3);
    // r counts entries and y screen rows; they part once the selected entry has used more than one
    // row. Null rows past the list's end fill the area down to end_y with blanks.
    for (std::size_t r = 0; y < end_y; ++r) {
        const std::size_t position = first + r;
        const LogRow* row = r < shown.size() ? shown[r] : nullptr;
        const std::vector<std::uint32_t> matches =
            row ? core::picker_match_indices(screen.picker, position) : std::vector<std::uint32_t>{};
        draw_list_row(frame, area, y++, right, row, matches, position == selected, theme);
        if (!row || position != selected) continue;
        // `from` is the number of characters before the current piece. The loop starts at 1
        // because draw_list_row has already drawn the line's beginning.
        std::uint32_t from = char_count(pieces.front());
        for (std::size_t i = 1; i < pieces.size() && y < end_y; ++i) {
            draw_continued_row(frame, area, y++, right, pieces[i], matches, from, theme);
            from += char_count(pieces[i]);
        }
    }

    if (area.height < 5) return;
    const std::uint16_t footer_y = static_cast<std::uint16_t>(area.y + area.height - 1);
    const tui::Style footer = popup_style(theme);
    fill_rect(frame, core::Rect{area.x, footer_y, area.width, 1}, footer);
    draw_text(frame, area.x, footer_y, right,
              screen.editing_query ? " Type to filter  Enter/Esc finish  Ctrl-U clear"
                                   : " j/k or Ctrl-j/k navigate  PgUp/PgDn page  Home/End bounds  Tab filter  / query  "
                                     "y copy  Esc close",
              footer);
}

std::optional<tui::CursorPosition> logs_query_cursor_position(const LogsScreen& screen, core::Rect area) {
    if (!screen.editing_query || area.width == 0 || area.height < 2) return std::nullopt;
    // With area.x 0, the tabs take 6 + 7 + 7 + 8 = 28 columns and the query label 9, so after the
    // query "err" the cursor stands at column 40. A query too long for the row leaves it in the
    // last column.
    std::uint64_t x = area.x;
    for (std::string_view label : kTabLabels) x += text_width(fmt::format("[{}] ", label));
    x += text_width(kQueryLabel) + text_width(screen.picker.query());
    const std::uint64_t last = std::uint64_t{area.x} + area.width - 1;
    return tui::CursorPosition{clamp_u16(std::min(x, last)), sat_add_u16(area.y, 1)};
}

}  // namespace nembra::app
