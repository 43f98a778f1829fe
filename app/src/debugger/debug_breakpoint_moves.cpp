/*
 * Shifts breakpoint lines by replaying the text changes made to each buffer since the version
 * recorded for it. One function maps a line through one change, the second does so for a file's
 * whole list and merges duplicates, and the third picks the map to change, sends moved files to a
 * running session and stores the result. The recorded versions must advance with each pass, or the
 * same edits would be applied twice.
 */
#include "app/src/debugger/debug_breakpoint_moves.hpp"

#include <algorithm>

#include "app/src/debugger/debugger.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {

std::uint64_t line_after_change(std::uint64_t line, const core::TextChange& change) {
    const std::uint64_t line0 = line - 1;
    const std::uint64_t first = change.range.start.line;
    const std::uint64_t last = change.range.end.line;
    const auto added = static_cast<std::uint64_t>(std::count(change.text.begin(), change.text.end(), '\n'));
    const std::uint64_t removed = last - first;
    if (line0 > last) return line0 + added - removed + 1;  // never below `last` + 1 - removed
    if (line0 > first) return first + 1;
    const core::Utf16Column line_start{0};
    const bool in_front = line0 == first && change.range.start.character == line_start && removed == 0 &&
                          change.range.end.character == line_start && !change.text.empty() && change.text.back() == '\n';
    return in_front ? line + added : line;
}

bool move_breakpoints_through(std::vector<DebugBreakpoint>& list, core::ChangeLog::Range changes) {
    bool moved = false;
    for (const core::TextChange& change : changes) {
        for (DebugBreakpoint& b : list) {
            const std::uint64_t line = line_after_change(b.line, change);
            if (b.resolved_line) b.resolved_line = line_after_change(*b.resolved_line, change);
            if (line != b.line) moved = true;
            b.line = line;
        }
    }
    if (!moved) return false;
    // The stable order decides which of two equal lines survives: unique keeps the first, so the
    // entry earlier in the list wins.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    list.erase(std::unique(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.line == b.line; }),
               list.end());
    return true;
}

void move_debug_breakpoints_with_edits(DebuggerState& debugger, const std::vector<core::Buffer>& buffers) {
    DebugSession* session = debugger.session();
    DebugBreakpointMap& map = session ? session->breakpoints : debugger.breakpoints();
    auto& followed = debugger.followed_buffer_versions();
    bool any = false;
    for (const core::Buffer& buffer : buffers) {
        // A buffer seen for the first time records its version and moves nothing.
        auto [seen, fresh] = followed.try_emplace(buffer.id(), buffer.version());
        if (fresh || seen->second == buffer.version()) continue;
        const auto changes = buffer.changes_since(seen->second);
        // Advanced before the checks below, so changes that cannot be followed are skipped once
        // and not retried.
        seen->second = buffer.version();
        if (!changes || !buffer.path) continue;  // the log no longer reaches back: nothing to follow
        auto file = std::find_if(map.begin(), map.end(),
                                 [&](const auto& entry) { return debug_paths_match(entry.first, *buffer.path); });
        if (file == map.end() || !move_breakpoints_through(file->second, *changes)) continue;
        any = true;
        if (session && session->initialized && session->active()) {
            if (auto sent = send_set_breakpoints(*session, file->first); !sent)
                push_debug_notice(*session, "Breakpoint sync failed for " + platform::path_text(file->first) + ": " +
                                                core::display_dap_error(sent.error()));
        }
    }
    if (any && session) debugger.store_session_breakpoints();
}

}  // namespace nembra::app
