#pragma once
// The diagnostics picker: every published diagnostic of every open buffer in one fuzzy list,
// taken once when it opens, with the selected one's severity, place and whole message beside
// or below the list; Enter jumps to it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/src/keys/keys.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/buffer.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct DiagnosticEntry {
    std::string name;  // the buffer's path, or "[No Name]"
    std::string message;
    std::string row_text;  // icon, place and the message's first line; what the query matches
    std::optional<std::int64_t> severity;
    core::BufferId buffer_id;
    std::uint64_t target = 0;  // byte offset of the diagnostic's start
    std::uint32_t line = 0;    // one-based
    std::uint32_t column = 0;  // one-based, in UTF-16 code units
};

using DiagnosticsPicker = core::Picker<DiagnosticEntry>;

struct DiagnosticJump {
    core::BufferId buffer_id;
    std::uint64_t target = 0;
    friend bool operator==(const DiagnosticJump&, const DiagnosticJump&) = default;
};

// Buffers in list order, each buffer's diagnostics in the order the server published them.
std::vector<DiagnosticEntry> collect_diagnostic_entries(std::span<const core::Buffer> buffers,
                                                        const core::LspManager* manager);
DiagnosticsPicker new_diagnostics_picker(std::vector<DiagnosticEntry> entries, std::string query);

// Enter gives the selected entry's place; Enter and Esc close the picker (mode Normal).
std::optional<DiagnosticJump> handle_diagnostics_picker_key(std::optional<DiagnosticsPicker>& picker,
                                                            const tui::KeyEvent& key, Mode& mode, std::size_t page);

// The bordered panel at the bottom of `area`.
void render_diagnostics_picker(tui::Frame& frame, core::Rect area, const DiagnosticsPicker& picker,
                               const Theme& theme, std::uint16_t preview_split);
// The list and preview inside the panel, as drawn.
core::Rect diagnostics_picker_list_area(core::Rect area, std::uint16_t preview_split);

}  // namespace nembra::app
