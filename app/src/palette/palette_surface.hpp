#pragma once
// The command palette as a surface of the run loop: the opening from the keymap actions (and,
// with their own keys, from the explorer and the Git hunk view), and its row of the surface
// table (drawn over what it was opened from, keys in Palette mode).

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"
#include "app/src/palette/palette_entries.hpp"

namespace nembra::app {

// Replaces an open palette with a new one for the context, under the saved query; mode Palette.
void open_command_palette(SurfaceStates& surfaces, EditorState& editor, PaletteContext context);

bool palette_open(const SurfaceStates& surfaces);
void draw_palette_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                          const FrameAreas& areas);
tui::CursorRequest palette_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void palette_key(SurfaceStates& surfaces, EditorState& editor, PendingInput& pending, const tui::KeyEvent& key);
void cancel_palette(SurfaceStates& surfaces, EditorState& editor);

inline constexpr SurfaceRow kPaletteSurface{
    SurfaceId::Palette,
    "command palette",
    Mode::Palette,
    SurfaceLayer::Overlay,
    5,
    true,
    with_parts<palette_open>,
    with_parts<draw_palette_surface>,
    with_parts<palette_cursor>,
    with_parts<palette_key>,
    nullptr,
    nullptr,
    with_parts<cancel_palette>,
};

}  // namespace nembra::app
