#pragma once
// What the run loop does with a Visual-mode key around the Visual handler: the Space f prefix
// that formats the selection (f) or the cursor line (l), ':' that opens the command line for
// the selection (and the way back to it), and the doubled key that an indent, outdent or
// reindent leaves as the change to repeat.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/src/editor/change_record.hpp"
#include "app/src/editor/visual_state.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/modes/insert.hpp"
#include "app/src/modes/visual.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/registers.hpp"

namespace nembra::app {

enum class VisualFormatPrefix : uint8_t { Idle, AfterSpace, AfterSpaceF };

struct VisualLoopOutcome {
    VisualOutcome visual;                          // from the Visual handler, when it ran
    std::optional<VisualSelectionScope> format_selection;  // Space f f
    std::optional<uint64_t> format_line;           // Space f l: the cursor's line
    bool open_command_line = false;                // ':' (the mode is now Command)
    std::optional<ChangeRecord> last_change;       // '<', '=' or '>' that changed the buffer
};

struct VisualLoopSlots {
    VisualState& visual;
    std::optional<LastVisualSelection>& last;
    VisualFormatPrefix& format_prefix;
    std::optional<VisualCommandOrigin>& command_origin;
};

VisualLoopOutcome visual_loop_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                  VisualLoopSlots slots, core::Registers& registers, BlockInsertState& block,
                                  uint64_t tab_width, bool insert_spaces);

// After the command line opened from Visual mode closed by Esc (or Backspace on an empty line):
// back to that Visual mode when the window still shows the buffer, else Normal mode.
void restore_visual_command_origin(std::optional<VisualCommandOrigin>& origin, const core::Buffer& buffer,
                                   core::Cursor& cursor, VisualState& visual, Mode& mode);

}  // namespace nembra::app
