#pragma once
// The surface table: every surface in drawing order (main views by precedence, then overlays,
// a later one over an earlier one). Drawing, the cursor, key routing, the drains, the spinners
// and the mouse read it instead of naming surfaces.

#include <optional>

#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

const SurfaceRow& surface_row(SurfaceId id);

// The surface that takes the keys of a mode, if any.
const SurfaceRow* surface_for_mode(Mode mode);
// The first open main view; none draws the windows.
const SurfaceRow* open_main_view(const RunLoopState& state);
// The open overlays over the windows, in drawing order.
void draw_surface_overlays(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
// The cursor of the open surface that ranks first; none when no open surface places it.
std::optional<tui::CursorRequest> surface_cursor(const RunLoopState& state, const FrameAreas& areas);
// Whether any surface is open, of any layer.
bool any_surface_open(const RunLoopState& state);
// Whether an open overlay other than `except` covers the panes (the mouse does not reach them).
bool surface_covers_panes(const RunLoopState& state, std::optional<SurfaceId> except = std::nullopt);
// An input-poll timeout: the spinners of the open surfaces advance.
void tick_surface_spinners(RunLoopState& state);
// At exit: every open surface closes and stops its workers, putting back what it previewed.
void cancel_open_surfaces(RunLoopState& state);

// For the drain table: the step of one surface runs while it is open.
template <SurfaceId id>
bool surface_open(const RunLoopState& state) {
    return surface_row(id).open(state);
}
template <SurfaceId id, typename Context>
void drain_surface(RunLoopState& state, Context&) {
    if (auto drain = surface_row(id).drain) drain(state);
}

}  // namespace nembra::app
