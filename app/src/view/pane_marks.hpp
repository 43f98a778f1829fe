#pragma once
// The records a buffer pane draws that other subsystems own: UI-state flags, diagnostics (built
// by `language_servers/diagnostic_marks.hpp`), misspellings (`view/misspelling.hpp`),
// breakpoints and the debugger's stopped line (the Git marks are the core's own
// `GitGutterMark`s; the debugger's come from `debugger/debugger.hpp`).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/src/state/debug_breakpoints.hpp"
#include "app/src/view/misspelling.hpp"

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

}  // namespace nembra::app
