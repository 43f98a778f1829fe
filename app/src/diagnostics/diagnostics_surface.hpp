#pragma once
// The diagnostics picker as a surface of the run loop: opened from its action over the
// diagnostics the language servers published at that moment, its keys in Diagnostics mode, the
// jump Enter asks for, and the list/preview split shared with the spelling review.

#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

void open_diagnostics_surface(RunLoopState& state);

bool diagnostics_surface_open(const RunLoopState& state);
void draw_diagnostics_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest diagnostics_surface_cursor(const RunLoopState& state, const FrameAreas& areas);
void diagnostics_surface_key(RunLoopState& state, const tui::KeyEvent& key);
void cancel_diagnostics_surface(RunLoopState& state);
bool resize_diagnostics_preview(RunLoopState& state, core::Direction direction);

inline constexpr SurfaceRow kDiagnosticsSurface{
    SurfaceId::Diagnostics, "diagnostics", Mode::Diagnostics, SurfaceLayer::Overlay, 6, true,
    diagnostics_surface_open, draw_diagnostics_surface, diagnostics_surface_cursor, diagnostics_surface_key,
    nullptr, nullptr, cancel_diagnostics_surface, resize_diagnostics_preview,
};

}  // namespace nembra::app
