#pragma once
// The windows view of a frame: every window of the layout drawn into its leaf rectangle (the
// focused one with its header row, selection, search matches, cursor line and scrollbar), the
// separators between them, and the status line with the command line inside it. Drawn whole, or
// over the last frame after a move of the cursor alone, when only the rows that move changes are
// drawn again (see FrameRows).

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/src/editor/frame_areas.hpp"
#include "app/src/editor/run_loop_io.hpp"
#include "app/src/editor/screen_places.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/view/cursor_position.hpp"
#include "app/src/view/frame_rows.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/status_line.hpp"
#include "platform/src/console.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

// One leaf of the layout as it is drawn this turn.
struct LeafPane {
    std::size_t leaf = 0;
    const core::Window* window = nullptr;
    Rect leaf_rect;
    Rect pane;                  // the leaf less its header row
    std::optional<Rect> header;  // only the focused leaf, only while the header row is shown
    bool focused = false;
};
std::vector<LeafPane> leaf_panes(const EditorState& editor, const ViewState& view, Rect editor_area);

// Drops the yank highlight once its buffer is gone or changed, or its duration has passed.
void expire_yank_highlight(std::optional<YankHighlight>& yank, const std::vector<core::Buffer>& buffers,
                           RunLoopClockTime now);

StatusIndicators status_indicator_states(const ServiceState& services, const core::Buffer& buffer);

// The command line as the status row shows it, while it is open.
std::optional<CommandLineText> active_command_line(const EditorState& state);

// The status row: the focused window's buffer under `label`, with the command line when
// `with_command_line` and it is open. `over_last`: the frame holds the last frame's row, and
// nothing changed since but the focused window's cursor, which is on `cursor_line`.
void draw_status_row(tui::Frame& frame, const EditorState& editor, const QuestionQueue& questions, ViewState& view,
                     const ServiceState& services, Rect status_row, Mode label, bool with_command_line,
                     bool over_last = false, std::optional<std::uint64_t> cursor_line = std::nullopt);

// Panes, separators and the status line; the ':' completions once there is a table for them.
// `rows` tells which rows are drawn. Over the last frame (nothing changed since but the focused
// window's cursor, which is now on `cursor_line`), only the focused window's header row, the rows
// of the lines `rows` names and the status row are drawn again; the other windows, the scrollbar
// and the separators stand as the last frame drew them.
void draw_windows_view(tui::Frame& frame, EditorState& editor, const QuestionQueue& questions, ViewState& view,
                       ServiceState& services, const FrameAreas& areas, RunLoopClockTime now,
                       const FrameRows& rows = {}, std::optional<std::uint64_t> cursor_line = std::nullopt);

}  // namespace nembra::app
