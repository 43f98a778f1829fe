#pragma once
// What features may call of the command executor, which the loop defines beside the Ex
// commands' rows: the Command mode's key, the clipboard, the line-ending conversion.

#include <cstddef>
#include <string>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/editor/loop_requests.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "core/src/layout.hpp"
#include "core/src/line_ending.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::core {
class Buffer;
}

namespace nembra::app {

// One key while the mode is Command: typing and Backspace edit the line, Esc closes it, Enter
// runs it.
LoopControl command_line_key(RunLoopState& state, const tui::KeyEvent& key);

// The system clipboard, opened on first use unless a test put another in its place.
ClipboardAccess& run_loop_clipboard(ServiceState& state);

// Converts a buffer's line endings as one undo step; every window on it keeps its cursor's line
// and grapheme column and its top line. Whether the text changed.
bool set_line_ending_keeping_cursors(core::Buffer& buffer, core::Layout& layout, std::size_t focused_leaf,
                                     core::LineEnding ending);
std::string line_ending_status_text(core::LineEnding ending, bool changed);

}  // namespace nembra::app
