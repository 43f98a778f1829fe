#pragma once
// Keeping each window's place across a reload of its buffer's text: taken just before the whole
// text is replaced, put back after the replacement succeeded.

#include <cstdint>
#include <unordered_map>

#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"
#include "core/src/window_id.hpp"

namespace nembra::core {

struct SavedWindowPosition {
    LineIndex line;
    GraphemeColumn column;
    LineIndex scroll_top;
    friend bool operator==(const SavedWindowPosition&, const SavedWindowPosition&) = default;
};

using WindowPositions = std::unordered_map<WindowId, SavedWindowPosition>;  // by window id

// The places of the windows that show the buffer.
WindowPositions window_positions_for_buffer(const Layout& layout, const Buffer& buffer);

// Puts the buffer's windows back on their saved line and column of the new text (the line and
// the scroll top clamped to its last line, the cursor resting on a grapheme), the top visual
// row reset; windows without a saved place are left alone.
void restore_window_positions(Layout& layout, const Buffer& buffer, const WindowPositions& positions);

}  // namespace nembra::core
