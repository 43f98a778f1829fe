#pragma once
// The drawing phase of a turn: a new frame of the terminal size, one main view chosen by a fixed
// precedence (full-screen surfaces first, otherwise the windows), the modal dialogs over it,
// and the place and shape of the text cursor. The loop hands the result to the terminal, which
// writes only what changed since the last frame.

#include <cstdint>
#include <optional>

#include "app/src/editor/frame_keep.hpp"
#include "app/src/editor/run_loop_io.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/strong_typedef.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

struct ComposedFrame {
    tui::Frame frame;
    tui::CursorRequest cursor;  // none hides the cursor
    tui::CursorStyle style = tui::CursorStyle::Block;
    // The rows that may differ from the last frame presented: all, unless drawn over its cells.
    tui::RedrawnRows redrawn;
};

// Draws the whole frame of this turn. `now` is the turn's instant (it ends the yank highlight).
ComposedFrame compose_frame(RunLoopState& state, RunLoopClockTime now);
// The same into `out`, whose frame's cells are reused (blanked first).
void compose_frame_into(ComposedFrame& out, RunLoopState& state, RunLoopClockTime now);
// The loop's frame, into `out`, which holds the cells of the last frame presented: when nothing
// but the focused window's cursor moved since (`move`, which is `cursor_move_since_drawn` of the
// state as it stands), the same drawing filtered to the rows that move changes, drawn again over
// their cells while every other row keeps its own; otherwise as `compose_frame_into`.
void compose_next_frame(ComposedFrame& out, RunLoopState& state, RunLoopClockTime now,
                        const std::optional<CursorMove>& move);

}  // namespace nembra::app
