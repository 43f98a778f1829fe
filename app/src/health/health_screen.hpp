#pragma once
// The Health screen: the Health report as a full-screen list with a fuzzy filter, kept current
// from fresh inputs while it is open, and the action of the selected row handed back on Enter.
// It never touches the file system or a worker: the run loop feeds it snapshots.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/src/health/health_report.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

struct HealthScreen {
    core::Picker<HealthRow> picker;  // the rows; its query is the filter
    HealthInputs inputs;             // what the rows were last built from
    bool ai_status_received = false;
    bool filter_editing = false;
    bool lsp_anchor = false;  // opened at the LSP section
};

// The paths, the terminal's keyboard mode and the glyph profile of this run, at this size.
HealthEnvironment capture_health_environment(std::uint16_t width, std::uint16_t height);

// Every row shown in report order, the first selected, the AI provider copilot without status.
HealthScreen open_health_screen(std::uint16_t width, std::uint16_t height, std::vector<core::LspServerStatus> languages,
                                std::optional<CopilotStatus> copilot, DebugConfig debug);
// The same with the environment given (what the two openers share).
HealthScreen open_health_screen(HealthEnvironment environment, std::vector<core::LspServerStatus> languages,
                                std::optional<CopilotStatus> copilot, DebugConfig debug);
// The same, with the "LSP" heading selected and kept at the top while the selection is on its
// first page.
HealthScreen open_health_at_lsp(std::uint16_t width, std::uint16_t height, std::vector<core::LspServerStatus> languages,
                                std::optional<CopilotStatus> copilot, DebugConfig debug);

// Each stores its input and rebuilds the rows only when the input differs from the stored one.
void update_health_language_status(HealthScreen& screen, std::vector<core::LspServerStatus> languages);
void update_health_copilot_status(HealthScreen& screen, std::optional<CopilotStatus> copilot);
// The first status received, or another provider, always rebuilds.
void update_health_ai_status(HealthScreen& screen, AiProvider provider, std::optional<claude::ClaudeKeyReport> status);

// The report again from the stored inputs, the filter reapplied and the selection kept on the
// same row, or a row of the same language or service, as far as one is shown.
void rebuild_health_rows(HealthScreen& screen);

// One key. Esc or q (outside the filter) empties `slot` and sets `mode` to Normal, as does any
// key while `slot` is empty. Enter answers the selected row's action; every other key None.
// `page` is the PgUp/PgDn step (at least 1).
HealthRowAction handle_health_key(const tui::KeyEvent& key, Mode& mode, std::optional<HealthScreen>& slot,
                                  std::size_t page);

void render_health_screen(tui::Frame& frame, core::Rect area, const HealthScreen& screen, const Theme& theme);
// The cell after the filter while it is typed; none otherwise.
std::optional<tui::CursorPosition> health_filter_cursor_position(const HealthScreen& screen, core::Rect area);

}  // namespace nembra::app
