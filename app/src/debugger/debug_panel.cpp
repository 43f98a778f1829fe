/*
 * Turns debugger state into the rows of a tabbed panel, and key presses into selection moves,
 * debug controls and requests to the caller. Keys enter through handle_debug_panel_key, which
 * tries function keys, then the second key of a g sequence, then plain keys, and finally clamps
 * the selection to the tab's rows. Each tab has one flat row numbering, so row counts, row texts
 * and actions on the selected row must walk the data in the same order. Breakpoints come from the
 * debugger and can be listed without a session; the other tabs read the session.
 */
#include "app/src/debugger/debug_panel.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/debugger/debug_commands.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using namespace debug_panel_outcome;

constexpr std::string_view kNoSession = "No debug session";

std::size_t tab_index(DebugPanelTab tab) { return static_cast<std::size_t>(tab); }

// The modulo wraps both ways: from the last of six tabs 5 + 1 gives 0, and stepping back adds the
// count minus one, so 0 + 5 gives 5.
DebugPanelTab tab_at(std::size_t index) { return static_cast<DebugPanelTab>(index % kDebugPanelTabCount); }

std::string breakpoint_row(const DebugBreakpoint& breakpoint) {
    std::string text = fmt::format("{} {}:{}", breakpoint.verified ? "[x]" : "[?]", platform::path_text(breakpoint.path),
                                   breakpoint.shown_line());
    if (breakpoint.message) text += " - " + *breakpoint.message;
    return text;
}

// Finds a flat row by taking off each file's count in turn: with files of 2 and 3 breakpoints, row
// 3 becomes row 1 of the second file. Null past the end. The pointer goes into the debugger's own
// list, so it must not be kept across a change to the breakpoints.
const DebugBreakpoint* breakpoint_at(const DebuggerState& debugger, std::size_t row) {
    for (const auto& [path, list] : debugger.breakpoints()) {
        if (row < list.size()) return &list[row];
        row -= list.size();
    }
    return nullptr;
}

std::size_t breakpoint_count(const DebuggerState& debugger) {
    std::size_t count = 0;
    for (const auto& [path, list] : debugger.breakpoints()) count += list.size();
    return count;
}

std::string frame_source(const core::DebugStackFrame& frame) {
    if (frame.source && frame.source->path) return *frame.source->path;
    if (frame.source && frame.source->name) return *frame.source->name;
    return "<unknown source>";
}

std::uint64_t line0(std::uint64_t line1) { return line1 > 0 ? line1 - 1 : 0; }

std::string variable_text(const core::DebugVariable& node, std::size_t depth) {
    // Loading wins over the other marks. A reference below 1 means there are no children to fetch,
    // so such a node shows neither + nor -.
    const char* marker = node.loading                   ? "~"
                         : node.variablesReference < 1 ? " "
                         : node.expanded                ? "-"
                                                        : "+";
    std::string text = fmt::format("{}[{}] {} = {}", std::string(depth * 2, ' '), marker, node.name, node.value);
    if (node.type) text += "  <" + *node.type + ">";
    return text;
}

// Each scope takes one row, then its visible variables follow at depth 1. A scope with two
// collapsed variables fills rows 0 to 2, and the next scope is row 3. The row counter is passed by
// reference, so it carries on from one scope to the next.
std::optional<std::string> variables_row(const DebugSession& session, std::size_t target) {
    std::size_t row = 0;
    for (const ScopeNode& scope : session.scopes) {
        if (row == target) return "[-] " + scope.name + (scope.loading ? " (loading)" : "");
        ++row;
        if (auto text = format_debug_variable_row(scope.children, target, row, 1)) return text;
    }
    return std::nullopt;
}

std::string symbols_text(const core::DebugModule& module) {
    if (module.symbolStatus && module.symbolFilePath) return *module.symbolStatus + " (" + *module.symbolFilePath + ")";
    if (module.symbolStatus) return *module.symbolStatus;
    if (module.symbolFilePath) return "loaded from " + *module.symbolFilePath;
    return "status unavailable";
}

std::string modules_status_text(const DebugSession& session) {
    const std::size_t held = session.modules.size();
    switch (session.modules_status.kind) {
        case ModulesStatus::Kind::NotRequested: return "Waiting for adapter capabilities...";
        case ModulesStatus::Kind::Unsupported: return "The debug adapter does not support module inspection";
        case ModulesStatus::Kind::Loading:
            return held > 0 ? fmt::format("Refreshing {} modules...", held) : std::string("Loading modules...");
        case ModulesStatus::Kind::Loaded: {
            // Without a reported total the held count stands in, so the bounded text appears when
            // fewer modules are held than the total, as with 100 of 250.
            const std::uint64_t total = session.modules_total.value_or(held);
            if (held < total) return fmt::format("Showing {} of {} modules (bounded)", held, total);
            if (held > 0) return fmt::format("{} modules reported by the debug adapter", held);
            return "The debug adapter reported no modules";
        }
        case ModulesStatus::Kind::Failed: return "Could not load modules: " + session.modules_status.error;
    }
    return {};
}

std::string module_row(const core::DebugModule& module) {
    std::string text = module.name;
    if (module.version) text += " v" + *module.version;
    text += "  [symbols: " + symbols_text(module) + "]  " + module.path.value_or("<path unavailable>");
    return text;
}

// At least 1, because a page of 0 would make follow_offset put the offset one past the selection.
std::uint64_t page_rows(std::uint16_t height) { return std::max<std::uint64_t>(debug_panel_list_rows(height), 1); }

// Scrolls just far enough to show the selection: with a page of 10 and offset 0, selecting row 12
// sets the offset to 3, so rows 3 to 12 are shown.
void follow_offset(DebugPanelRows& rows, std::uint64_t page) {
    if (rows.selected < rows.offset) rows.offset = rows.selected;
    else if (rows.selected >= rows.offset + page) rows.offset = rows.selected - page + 1;
}

// A row past the end is clipped to the last one, so callers may pass UINT64_MAX to reach the end
// of the list.
void set_row(DebugPanelState& panel, const DebuggerState& debugger, std::uint16_t height, std::uint64_t row) {
    const std::size_t n = debug_tab_row_count(panel.tab, debugger);
    DebugPanelRows& rows = panel.current();
    // Returns before n - 1, which would wrap to a huge index for an empty tab.
    if (n == 0) {
        rows = {};
        return;
    }
    rows.selected = std::min<std::uint64_t>(row, n - 1);
    follow_offset(rows, page_rows(height));
}

DebugPanelKeyOutcome enter_key(DebugPanelState& panel, DebuggerState& debugger) {
    const std::uint64_t row = panel.current().selected;
    DebugSession* session = debugger.session();
    switch (panel.tab) {
        case DebugPanelTab::Threads:
            if (!session) return Message{std::string(kNoSession)};
            if (row < session->threads.size()) select_debug_thread(*session, row);
            return Handled{};
        case DebugPanelTab::Stack: {
            if (!session) return Message{std::string(kNoSession)};
            if (row >= session->frames.size()) return Handled{};
            // Selected before the path is looked up, so a frame without local source still becomes
            // the current one.
            select_debug_frame(*session, row);
            const core::DebugStackFrame& frame = session->frames[row];
            auto path = debug_frame_local_path(frame);
            if (!path) return Message{"Selected stack frame has no local source path"};
            return OpenSource{std::move(*path), line0(frame.line)};
        }
        case DebugPanelTab::Breakpoints: {
            const DebugBreakpoint* breakpoint = breakpoint_at(debugger, row);
            if (!breakpoint) return Handled{};
            return OpenSource{breakpoint->path, line0(breakpoint->shown_line())};
        }
        default: return Handled{};
    }
}

// Works on the session's selected frame, not on the row highlighted in the panel, and so acts from
// any tab. The frame's 1-based line goes to the session call 0-based but is shown unchanged in the
// message.
DebugPanelKeyOutcome toggle_frame_breakpoint(DebuggerState& debugger) {
    DebugSession* session = debugger.session();
    if (!session) return Message{std::string(kNoSession)};
    if (!session->selected_frame || *session->selected_frame >= session->frames.size())
        return Message{"No stack frame is selected"};
    const core::DebugStackFrame& frame = session->frames[*session->selected_frame];
    auto path = debug_frame_local_path(frame);
    if (!path) return Message{"Selected stack frame has no local source path"};
    auto toggled = toggle_session_breakpoint(*session, *path, line0(frame.line));
    if (!toggled) return Message{"E: " + core::display_dap_error(toggled.error())};
    debugger.store_session_breakpoints();
    return Message{fmt::format("Breakpoint {} at line {}", *toggled ? "enabled" : "disabled", frame.line)};
}

// F5, F9, F10, F11 and their shifted forms; none for the other function keys.
std::optional<DebugPanelKeyOutcome> function_key(const tui::KeyEvent& key, DebuggerState& debugger) {
    using tui::modifier::Control;
    using tui::modifier::Shift;
    // Other modifier bits are dropped so they do not block a match, while Alt is kept so that
    // Alt+F10 matches nothing.
    const std::uint8_t mods = key.modifiers & (Control | Shift | tui::modifier::Alt);
    auto control = [&](DebugControl c) { return run_debug_control_from_panel(debugger, c); };
    switch (key.function) {
        case 5:
            if (mods == 0) return control(DebugControl::Continue);
            if (mods == Shift) return control(DebugControl::Disconnect);
            if (mods == (Control | Shift)) return control(DebugControl::Restart);
            break;
        case 9:
            if (mods == 0) return toggle_frame_breakpoint(debugger);
            break;
        case 10:
            if (mods == 0) return control(DebugControl::Next);
            break;
        case 11:
            if (mods == 0) return control(DebugControl::StepIn);
            if (mods == Shift) return control(DebugControl::StepOut);
            break;
        default: break;
    }
    return std::nullopt;
}

// Case matters: Disconnect needs a capital X. The letters must stay clear of those that plain_key
// tests later, as this lookup comes first.
std::optional<DebugControl> control_letter(char32_t c) {
    switch (c) {
        case U'c': return DebugControl::Continue;
        case U'p': return DebugControl::Pause;
        case U'n': return DebugControl::Next;
        case U'i': return DebugControl::StepIn;
        case U'o': return DebugControl::StepOut;
        case U'r': return DebugControl::Restart;
        case U'X': return DebugControl::Disconnect;
        default: return std::nullopt;
    }
}

DebugPanelKeyOutcome plain_key(DebugPanelState& panel, const tui::KeyEvent& key, DebuggerState& debugger,
                               std::uint16_t height) {
    using tui::KeyCode;
    const std::uint64_t row = panel.current().selected;
    const std::uint64_t page = page_rows(height);
    // At height 23 the step is (23 - 3) / 2 = 10. The signed type lets small heights go below zero
    // before max lifts them to 2, so the step is at least 1.
    const std::int64_t half = std::max<std::int64_t>(std::int64_t{height} - 3, 2) / 2;
    const bool ctrl = key.modifiers & tui::modifier::Control;
    const bool alt = key.modifiers & tui::modifier::Alt;
    auto down = [&](std::uint64_t by) { set_row(panel, debugger, height, row + by); };
    auto up = [&](std::uint64_t by) { set_row(panel, debugger, height, row > by ? row - by : 0); };
    switch (key.code) {
        case KeyCode::Esc: return Leave{};
        // The new tab's selection is not checked here; handle_debug_panel_key clamps it after the
        // key.
        case KeyCode::Tab: panel.tab = tab_at(tab_index(panel.tab) + 1); return Handled{};
        case KeyCode::BackTab: panel.tab = tab_at(tab_index(panel.tab) + kDebugPanelTabCount - 1); return Handled{};
        case KeyCode::Down: down(1); return Handled{};
        case KeyCode::Up: up(1); return Handled{};
        case KeyCode::PageDown: down(page); return Handled{};
        case KeyCode::PageUp: up(page); return Handled{};
        case KeyCode::End: set_row(panel, debugger, height, UINT64_MAX); return Handled{};
        case KeyCode::Enter: return enter_key(panel, debugger);
        case KeyCode::Char: break;
        default: return Handled{};
    }
    // From here on the key is a character. Alt and Ctrl combinations return before control_letter,
    // so Ctrl+c does not continue the program.
    if (alt) return Handled{};
    const char32_t c = key.character;
    if (ctrl) {
        if (c == U'd' || c == U'D') move_debug_panel_selection(panel, debugger, height, half);
        else if (c == U'u' || c == U'U') move_debug_panel_selection(panel, debugger, height, -half);
        return Handled{};
    }
    if (c >= U'1' && c <= U'6') {
        panel.tab = tab_at(c - U'1');
        return Handled{};
    }
    if (auto control = control_letter(c)) return run_debug_control_from_panel(debugger, *control);
    switch (c) {
        case U'q': return Leave{};
        // Arms the sequence for one key; handle_debug_panel_key resolves or clears it on the next
        // press.
        case U'g': panel.g_pending = true; return Handled{};
        case U'j': down(1); return Handled{};
        case U'k': up(1); return Handled{};
        case U'G': set_row(panel, debugger, height, UINT64_MAX); return Handled{};
        case U'h':
        case U'l':
            if (panel.tab != DebugPanelTab::Variables) return Handled{};
            return toggle_debug_variable_from_panel(panel, debugger, c == U'l');
        default: return Handled{};
    }
}

}  // namespace

std::string_view debug_tab_label(DebugPanelTab tab) {
    // Indexed by the enumerator's value, so the labels must keep the order of DebugPanelTab.
    static constexpr std::array<std::string_view, kDebugPanelTabCount> kLabels = {
        "Threads", "Stack", "Variables", "Breakpoints", "Console", "Modules"};
    return kLabels[tab_index(tab)];
}

std::size_t debug_tab_row_count(DebugPanelTab tab, const DebuggerState& debugger) {
    const DebugSession* session = debugger.session();
    // Breakpoints and Modules come before the session check because they can have rows without
    // one: Modules always has a status row, hence the + 1.
    if (tab == DebugPanelTab::Breakpoints) return breakpoint_count(debugger);
    if (tab == DebugPanelTab::Modules) return session ? session->modules.size() + 1 : 1;
    if (!session) return 0;
    switch (tab) {
        case DebugPanelTab::Threads: return session->threads.size();
        case DebugPanelTab::Stack: return session->frames.size();
        // Must agree with the walk in variables_row, which returns nothing for a row it does not
        // reach.
        case DebugPanelTab::Variables: return debug_variable_row_count(*session);
        case DebugPanelTab::Console: return session->console.size();
        default: return 0;
    }
}

// Walks depth first and descends into expanded nodes only, so hidden children take no row. With
// row at 1, an expanded A holding B and C, followed by D, gives A 1, B 2, C 3 and D 4. When
// nothing matches, row is left at the next free index for the caller to go on from.
std::optional<std::string> format_debug_variable_row(const std::vector<core::DebugVariable>& nodes, std::size_t target,
                                                     std::size_t& row, std::size_t depth) {
    for (const core::DebugVariable& node : nodes) {
        if (row == target) return variable_text(node, depth);
        ++row;
        if (node.expanded) {
            if (auto text = format_debug_variable_row(node.children, target, row, depth + 1)) return text;
        }
    }
    return std::nullopt;
}

std::string debug_panel_title(const DebuggerState& debugger) {
    const DebugSession* session = debugger.session();
    if (!session) return " Debug - no session";
    return fmt::format(" Debug - {} · {} · {}", session->profile_name, debug_phase_label(session->phase),
                       session->stop_reason.value_or("ready"));
}

std::optional<std::string> debug_tab_row_text(DebugPanelTab tab, const DebuggerState& debugger, std::size_t row) {
    // This check covers the indexing below, and keeps breakpoint_at from returning null where its
    // result is dereferenced.
    if (row >= debug_tab_row_count(tab, debugger)) return std::nullopt;
    if (tab == DebugPanelTab::Breakpoints) return breakpoint_row(*breakpoint_at(debugger, row));
    const DebugSession* session = debugger.session();
    if (!session) return std::string(kNoSession);  // the Modules tab's one row
    switch (tab) {
        case DebugPanelTab::Threads: {
            const core::DebugThread& thread = session->threads[row];
            return fmt::format("{} {:>5}  {}", session->selected_thread == row ? ">" : " ", thread.id, thread.name);
        }
        case DebugPanelTab::Stack: {
            const core::DebugStackFrame& frame = session->frames[row];
            return fmt::format("{} #{:<3} {:<40} {}:{}:{}", session->selected_frame == row ? ">" : " ", row, frame.name,
                               frame_source(frame), frame.line, frame.column);
        }
        case DebugPanelTab::Variables: return variables_row(*session, row);
        case DebugPanelTab::Console: return session->console[row];
        // Row 0 is the status line, so row 1 shows modules[0].
        case DebugPanelTab::Modules: return row == 0 ? modules_status_text(*session) : module_row(session->modules[row - 1]);
        default: return std::nullopt;
    }
}

// Keeps 3 lines back from height 4 up and 2 below that: heights 24, 4, 3 and 2 give 21, 1, 1 and
// 0.
std::uint64_t debug_panel_list_rows(std::uint16_t height) {
    const std::uint16_t reserved = height >= 4 ? 3 : 2;
    return height > reserved ? height - reserved : 0;
}

// Sets the same row again, which brings selection and offset back in range after the rows or the
// height changed.
void clamp_debug_panel_selection(DebugPanelState& panel, const DebuggerState& debugger, std::uint16_t height) {
    set_row(panel, debugger, height, panel.current().selected);
}

void move_debug_panel_selection(DebugPanelState& panel, const DebuggerState& debugger, std::uint16_t height,
                                std::int64_t delta) {
    const std::uint64_t row = panel.current().selected;
    // Split into direction and size because rows are unsigned: from row 3, a delta of -10 stops at
    // 0.
    const std::uint64_t by = delta < 0 ? static_cast<std::uint64_t>(-delta) : static_cast<std::uint64_t>(delta);
    set_row(panel, debugger, height, delta < 0 ? (row > by ? row - by : 0) : row + by);
}

DebugPanelKeyOutcome toggle_debug_variable_from_panel(DebugPanelState& panel, DebuggerState& debugger, bool expand) {
    DebugSession* session = debugger.session();
    if (!session) return Message{std::string(kNoSession)};
    if (auto toggled = toggle_variable_row(*session, panel.current().selected, expand); !toggled)
        return Message{"E: " + toggled.error()};
    return Handled{};
}

DebugPanelKeyOutcome run_debug_control_from_panel(DebuggerState& debugger, DebugControl control) {
    // Controls read neither the workspace nor the focused buffer.
    DebugCommandOutcome outcome = run_debug_command(debugger, debug_command::Control{control}, {}, std::nullopt, 0);
    if (const auto* failed = std::get_if<debug_outcome::Failed>(&outcome)) return Message{"E: " + failed->text};
    return Handled{};
}

DebugPanelKeyOutcome handle_debug_panel_key(DebugPanelState* panel, const tui::KeyEvent& key, DebuggerState& debugger,
                                            std::uint16_t height) {
    if (!panel) return Leave{};
    DebugPanelKeyOutcome outcome = Handled{};
    if (key.code == tui::KeyCode::F) {
        // Cleared by hand, as this branch does not reach the exchange in the next condition.
        panel->g_pending = false;
        if (auto done = function_key(key, debugger)) outcome = std::move(*done);
    } else if (std::exchange(panel->g_pending, false) && key.code == tui::KeyCode::Char &&
               !(key.modifiers & (tui::modifier::Control | tui::modifier::Alt)) &&
               (key.character == U'g' || key.character == U't' || key.character == U'T')) {
        // gg resets selection and offset, gt goes to the next tab and gT to the previous one. The
        // exchange has already used up the pending g, so it lasts for one key.
        if (key.character == U'g') panel->current() = {};
        else if (key.character == U't') panel->tab = tab_at(tab_index(panel->tab) + 1);
        else panel->tab = tab_at(tab_index(panel->tab) + kDebugPanelTabCount - 1);
    } else {
        // A key that does not complete a sequence acts as usual, so g then j just moves down.
        outcome = plain_key(*panel, key, debugger, height);
    }
    // Needed on each route, since a key can switch tabs, or change the session and with it the
    // number of rows.
    clamp_debug_panel_selection(*panel, debugger, height);
    return outcome;
}

}  // namespace nembra::app
