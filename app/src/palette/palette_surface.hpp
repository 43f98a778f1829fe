#pragma once
// The command palette as a surface of the run loop: the opening from the keymap actions (and,
// with their own keys, from the explorer and the Git hunk view), and its row of the surface
// table (drawn over what it was opened from, keys in Palette mode).

#include "app/src/loop/surface_row.hpp"
#include "app/src/palette/palette_entries.hpp"

namespace nembra::app {

// Replaces an open palette with a new one for the context, under the saved query; mode Palette.
void open_command_palette(RunLoopState& state, PaletteContext context);

bool palette_open(const RunLoopState& state);
void draw_palette_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest palette_cursor(const RunLoopState& state, const FrameAreas& areas);
void palette_key(RunLoopState& state, const tui::KeyEvent& key);
void cancel_palette(RunLoopState& state);

inline constexpr SurfaceRow kPaletteSurface{
    SurfaceId::Palette, "command palette", Mode::Palette, SurfaceLayer::Overlay, 5, true,
    palette_open, draw_palette_surface, palette_cursor, palette_key, nullptr, nullptr, cancel_palette,
};

}  // namespace nembra::app
