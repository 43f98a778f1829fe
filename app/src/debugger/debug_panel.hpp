#pragma once
// The debug panel: six tabs over the debugger's state, each with its own selected row and
// scroll offset, and every key of the panel. The panel keeps no copy of what it shows: rows are
// read from the `DebuggerState` each time.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/src/debugger/debugger.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

enum class DebugPanelTab : std::uint8_t { Threads, Stack, Variables, Breakpoints, Console, Modules };
inline constexpr std::size_t kDebugPanelTabCount = 6;
std::string_view debug_tab_label(DebugPanelTab tab);

struct DebugPanelRows {
    std::uint64_t selected = 0;
    std::uint64_t offset = 0;
    friend bool operator==(const DebugPanelRows&, const DebugPanelRows&) = default;
};

struct DebugPanelState {
    std::array<DebugPanelRows, kDebugPanelTabCount> rows{};
    DebugPanelTab tab = DebugPanelTab::Threads;
    bool g_pending = false;

    DebugPanelRows& current() { return rows[static_cast<std::size_t>(tab)]; }
    const DebugPanelRows& current() const { return rows[static_cast<std::size_t>(tab)]; }
};

namespace debug_panel_outcome {
struct Handled {};
struct Leave {};
struct OpenSource {
    std::filesystem::path path;
    std::uint64_t line = 0;  // 0-based
};
struct Message {
    std::string text;
};
}  // namespace debug_panel_outcome

using DebugPanelKeyOutcome = std::variant<debug_panel_outcome::Handled, debug_panel_outcome::Leave,
                                          debug_panel_outcome::OpenSource, debug_panel_outcome::Message>;

std::size_t debug_tab_row_count(DebugPanelTab tab, const DebuggerState& debugger);

// The text of the variable node at `target`, counting rows depth first from `row` through the
// expanded nodes only; none when the walk ends before it.
std::optional<std::string> format_debug_variable_row(const std::vector<core::DebugVariable>& nodes, std::size_t target,
                                                     std::size_t& row, std::size_t depth);

// " Debug - " and what the session is doing.
std::string debug_panel_title(const DebuggerState& debugger);
// The text of one row of a tab; none past its last row.
std::optional<std::string> debug_tab_row_text(DebugPanelTab tab, const DebuggerState& debugger, std::size_t row);

// Rows of the list in a panel `height` rows high, and the page the page keys move by.
std::uint64_t debug_panel_list_rows(std::uint16_t height);
// Keeps the current tab's row within its rows and on the page.
void clamp_debug_panel_selection(DebugPanelState& panel, const DebuggerState& debugger, std::uint16_t height);
// A signed move of the current tab's row, never past its ends.
void move_debug_panel_selection(DebugPanelState& panel, const DebuggerState& debugger, std::uint16_t height,
                                std::int64_t delta);
DebugPanelKeyOutcome toggle_debug_variable_from_panel(DebugPanelState& panel, DebuggerState& debugger, bool expand);
DebugPanelKeyOutcome run_debug_control_from_panel(DebuggerState& debugger, DebugControl control);

// No panel state: every key leaves.
DebugPanelKeyOutcome handle_debug_panel_key(DebugPanelState* panel, const tui::KeyEvent& key, DebuggerState& debugger,
                                            std::uint16_t height);

}  // namespace nembra::app
