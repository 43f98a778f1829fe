#pragma once
// Where the windows stand in their buffers before a whole-text change (a formatter's output, an
// AI suggestion), and how they are carried across it: each cursor and each view's top line go
// to the same text in the new one.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/visual_state.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/buffer.hpp"
#include "core/src/strong_typedef.hpp"
#include "core/src/text_replacement.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

struct WindowPlace {
    core::Window* window = nullptr;
    bool focused = false;
    core::ByteOffset cursor;
    core::ByteOffset top_start;  // first byte of the view's top line
};

// Every window whose buffer is live, taken before anything changes.
std::vector<WindowPlace> window_places(EditorState& state);

// The windows on `buffer` moved through `edit`, each cursor placed by the Normal-mode
// rule, each view at the line of its old top and its first visual row; the undo step remembers
// where the focused window's cursor was before and after.
void carry_windows(const std::vector<WindowPlace>& places, core::Buffer& buffer, const core::FormatTextEdit& edit);

// The last Visual selection moved through `edit` when it was made on `buffer` at
// `source_version`, the version the edit started from; it then holds the buffer's new version.
void carry_last_visual_selection(std::optional<LastVisualSelection>& last, const core::Buffer& buffer,
                                 const core::FormatTextEdit& edit, std::uint64_t source_version);

}  // namespace nembra::app
