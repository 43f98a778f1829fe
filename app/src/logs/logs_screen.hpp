#pragma once
// The Logs screen: the log store's entries as a full-screen list filtered by level and by a
// fuzzy query, kept current while entries arrive, with the selected entry copied to the
// clipboard on request. It reads a `LogStore` it is handed, the process-wide one in the editor.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/state/shared_members.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

using state::LogFilter;

// One row of the list: the entry and the line it is shown, matched and copied as.
struct LogRow {
    LogEntry entry;
    std::string line;  // `format_log_line` of the entry
};

struct LogsScreen {
    std::vector<LogEntry> entries;  // at most 500
    core::Picker<LogRow> picker;    // over the entries that pass the filter
    std::optional<std::filesystem::path> log_path;
    std::uint64_t last_sequence = 0;
    bool editing_query = false;
    LogFilter filter = LogFilter::All;
};

// What the run loop keeps of the screen between openings; the filter also across runs.
struct LogsMemory {
    std::string query;
    LogFilter filter = LogFilter::All;
};

// The text of a filter as the UI state stores it: "all", "info", "warn", "error".
std::string_view serialize_log_filter(LogFilter filter);

// Every entry the store holds, oldest first, filtered and matched against `query`.
LogsScreen open_logs_screen(const LogStore& store, std::string query, LogFilter filter);
// Takes in what was logged since the last look: newest first from then on, at most 500 rows,
// entries the store dropped gone, the selected entry kept selected while it is shown.
void refresh_logs_screen(LogsScreen& screen, const LogStore& store);
// Rebuilds the rows for the current filter and `query`; the entry with `selected_sequence`
// stays selected when it is still shown, else the first row is.
void rebuild_logs_picker(LogsScreen& screen, std::optional<std::uint64_t> selected_sequence, std::string query);
void set_logs_filter(LogsScreen& screen, LogFilter filter);
// The selected entry's line to the clipboard; the status says how it went.
void copy_selected_log_entry(const LogsScreen& screen, ClipboardAccess& clipboard,
                             std::optional<std::string>& status);
void pop_query_char(LogsScreen& screen);

// One key. q or Esc (outside the query) empties `slot` and sets `mode` to Normal; so does any
// key while `slot` is empty. `page` is the PgUp/PgDn step.
void logs_screen_handle_key(const tui::KeyEvent& key, Mode& mode, std::optional<LogsScreen>& slot, std::size_t page,
                            ClipboardAccess& clipboard, std::optional<std::string>& status);

void render_logs_screen(tui::Frame& frame, core::Rect area, const LogsScreen& screen, const Theme& theme);
// The cell after the query while it is edited; none otherwise.
std::optional<tui::CursorPosition> logs_query_cursor_position(const LogsScreen& screen, core::Rect area);

}  // namespace nembra::app
