#pragma once
// The records a buffer pane draws that other subsystems own: UI-state flags, diagnostics (built
// by `language_servers/diagnostic_marks.hpp`), misspellings (`spelling/misspelling.hpp`),
// breakpoints and the debugger's stopped line (the Git marks are the core's own
// `GitGutterMark`s). The debugger's come through a small source interface whose defaults give
// nothing, so a pane draws them the day the debugger lands, and draws none until then.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/src/spelling/misspelling.hpp"

namespace nembra::app {

// Per-user UI state the panes read.
struct PaneUiState {
    bool cursor_line_enabled = true;
    std::set<std::filesystem::path> markdown_rendered_files;
};

// What the gutter reads of a language-server diagnostic: 1 error, 2 warning, 3 information,
// 4 hint; none or other values draw nothing.
struct DiagnosticMark {
    std::uint64_t start_line = 0;  // the buffer line its range starts on
    std::optional<std::int32_t> severity;
};

struct DebugBreakpoint {
    std::uint64_t line = 1;  // 1-based: the adapter's resolved line when it gave one
    bool verified = false;
};

struct DebugGutterState {
    bool stopped_here = false;
    std::uint64_t stopped_line = 0;  // 0-based
    std::vector<DebugBreakpoint> breakpoints;
};

// While a substitute command is typed: a line's text after substitution.
struct PreviewLine {
    std::uint64_t line = 0;
    std::string text;
};

class DebugSource {
public:
    virtual ~DebugSource() = default;
    virtual std::optional<std::uint64_t> debug_stopped_line_in(const std::filesystem::path& /*path*/) const {
        return std::nullopt;
    }
    virtual std::vector<DebugBreakpoint> breakpoints_in(const std::filesystem::path& /*path*/) const {
        return {};
    }
};

// The debug gutter of a file from a debug source.
inline DebugGutterState debug_gutter_state(const DebugSource& source,
                                           const std::optional<std::filesystem::path>& path) {
    DebugGutterState state;
    if (!path) return state;
    if (auto line = source.debug_stopped_line_in(*path)) {
        state.stopped_here = true;
        state.stopped_line = *line;
    }
    state.breakpoints = source.breakpoints_in(*path);
    return state;
}

}  // namespace nembra::app
