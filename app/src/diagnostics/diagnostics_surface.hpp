#pragma once
// The diagnostics picker as a surface of the run loop: opened from its action over the
// diagnostics the language servers published at that moment, its keys in Diagnostics mode, the
// jump Enter asks for, and the list/preview split shared with the spelling review.

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

void open_diagnostics_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);

bool diagnostics_surface_open(const SurfaceStates& surfaces);
void draw_diagnostics_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                              const FrameAreas& areas);
tui::CursorRequest diagnostics_surface_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void diagnostics_surface_key(SurfaceStates& surfaces, EditorState& editor, const tui::KeyEvent& key);
void cancel_diagnostics_surface(SurfaceStates& surfaces, EditorState& editor);
bool resize_diagnostics_preview(SurfaceStates& surfaces, const EditorState& editor, core::Direction direction);

inline constexpr SurfaceRow kDiagnosticsSurface{
    SurfaceId::Diagnostics,
    "diagnostics",
    Mode::Diagnostics,
    SurfaceLayer::Overlay,
    6,
    true,
    with_parts<diagnostics_surface_open>,
    with_parts<draw_diagnostics_surface>,
    with_parts<diagnostics_surface_cursor>,
    with_parts<diagnostics_surface_key>,
    nullptr,
    nullptr,
    with_parts<cancel_diagnostics_surface>,
    with_parts<resize_diagnostics_preview>,
};

}  // namespace nembra::app
