#include "app/src/loop/frame_composition.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "app/src/editor/frame_keep.hpp"
#include "app/src/editor/run_loop_time.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/loop/surfaces.hpp"
#include "app/src/loop/window_panes.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/tooltip_lines.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// Where the cursor goes when no dialog hides it: the first surface that owns a text cursor,
// else the command line, else the focused window's cursor.
tui::CursorRequest cursor_of_turn(RunLoopState& state, const FrameAreas& areas, Rect focused_pane) {
    if (areas.screen.width == 0 || areas.screen.height == 0) return std::nullopt;
    const auto clamp_x = [&](std::uint32_t x) {
        return static_cast<std::uint16_t>(std::min<std::uint32_t>(x, areas.screen.width - 1u));
    };
    if (auto surface = surface_cursor(state, areas)) {
        if (!*surface) return std::nullopt;
        return tui::CursorPosition{clamp_x((*surface)->x), (*surface)->y};
    }
    if (const auto command_line = active_command_line(state)) {
        std::string text;
        core::append_utf8(text, command_line->prefix);
        text += command_line->text;
        return tui::CursorPosition{clamp_x(text_width(text)), areas.status_row.y};
    }
    if (state.mode == Mode::GitHunks) return std::nullopt;  // only a hunk view under edit shows one
    const auto cell = focused_cursor_position(state, state, state, focused_pane);
    if (!cell) return std::nullopt;
    return tui::CursorPosition{clamp_x(cell->x), cell->y};
}

// The one way a frame is composed: whole over blanked cells, or, with `move`, over the cells of
// the last frame presented, drawing again only the rows that move changes (the filter the frame's
// drawing takes); every other row keeps what the last frame drew in it. What is drawn over the
// windows is drawn in either frame, and over the last frame there is none (the move is only
// known while the windows show alone).
void compose(ComposedFrame& out, RunLoopState& state, RunLoopClockTime now, const FrameAreas& areas,
             const std::optional<CursorMove>& move) {
    // A move along one line changes no cell of the pane: only the rows around it are drawn again.
    const std::array lines{move ? move->from_line : 0, move ? move->to_line : 0};
    const std::size_t changed = move && move->from_line != move->to_line ? 2 : 0;
    const FrameRows rows = move ? FrameRows::over_last(std::span(lines).first(changed), &out.redrawn) : FrameRows{};
    if (rows.whole()) {
        tui::reset_frame(out.frame, areas.screen.width, areas.screen.height);
        out.redrawn = {};
    } else {
        out.redrawn = tui::RedrawnRows::none();
    }
    out.cursor.reset();
    out.style = tui::CursorStyle::Block;

    // A surface drawn instead of the windows, the first one open in the table's precedence,
    // with the status row showing its mode when it leaves that row to the loop; else the
    // windows. The overlays (the palette opened from a surface, say) go over either.
    if (const SurfaceRow* view = open_main_view(state)) {
        view->draw(out.frame, state, areas);
        if (view->layer == SurfaceLayer::StatusView)
            draw_status_row(out.frame, state, state, state, state, areas.status_row, view->mode, false);
        draw_surface_overlays(out.frame, state, areas);
    } else if (areas.screen.height > 0) {
        draw_windows_view(out.frame, state, state, state, state, areas, now, rows,
                          move ? std::optional(move->to_line) : std::nullopt);
        draw_surface_overlays(out.frame, state, areas);
    }

    draw_modal_questions(out.frame, state, areas.screen);
    if (state.status_tooltip && !modal_question_pending(state))
        draw_tooltip_lines(out.frame, areas.screen, state.status_tooltip->anchor_column, areas.status_row.y,
                           state.status_tooltip->lines, 0, state.theme);

    if (!modal_question_pending(state))
        out.cursor = cursor_of_turn(state, areas, focused_pane_rect(state, state, areas.editor));
    out.style = tui::cursor_style_for_mode(static_cast<std::uint8_t>(state.mode));
}

}  // namespace

ComposedFrame compose_frame(RunLoopState& state, RunLoopClockTime now) {
    ComposedFrame out;
    compose_frame_into(out, state, now);
    return out;
}

void compose_frame_into(ComposedFrame& out, RunLoopState& state, RunLoopClockTime now) {
    compose(out, state, now, frame_areas(state.screen_size), std::nullopt);
}

void compose_next_frame(ComposedFrame& out, RunLoopState& state, RunLoopClockTime now,
                        const std::optional<CursorMove>& move) {
    const FrameAreas areas = frame_areas(state.screen_size);
    // The last frame's cells are drawn over only while they are of this frame's size.
    const bool over_last = move && out.frame.width == areas.screen.width && out.frame.height == areas.screen.height &&
                           out.frame.cells.size() == static_cast<std::size_t>(out.frame.width) * out.frame.height;
    compose(out, state, now, areas, over_last ? move : std::nullopt);
}

}  // namespace nembra::app
