/*
 * Connects the palette to the run loop: opening stores a new palette state and switches to Palette
 * mode, and the table row at the end exposes the handlers. Drawing and cursor placement read the
 * palette without checking it, so they need palette_open to hold first. Replayed keys leave
 * through the pending synthetic input.
 */
#include "app/src/palette/palette_surface.hpp"

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/palette/command_palette.hpp"
#include "app/src/view/draw.hpp"

namespace nembra::app {

void open_command_palette(SurfaceStates& surfaces, EditorState& editor, PaletteContext context) {
    surfaces.palette = new_command_palette(editor.key_trie, editor.aliases, context, surfaces.palette_query);
    editor.mode = Mode::Palette;
}

namespace {

bool palette_open(const SurfaceStates& surfaces) { return surfaces.palette.has_value(); }

void draw_palette_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                          const FrameAreas& areas) {
    render_command_palette(frame, areas.screen, surfaces.palette->picker, editor.theme);
}

tui::CursorRequest palette_cursor(const SurfaceStates& surfaces, const FrameAreas& areas) {
    const std::optional<core::Rect> popup = palette_popup_rect(areas.screen);
    if (!popup) return std::nullopt;
    const std::string text = "> " + surfaces.palette->picker.query();
    // The last inner column, where a long query holds the cursor short of the border. With x 11
    // and width 98 it is 107; the query `abc` puts the cursor at 12 + 5 = 17.
    const std::uint16_t last = sat_sub_u16(sat_add_u16(popup->x, popup->width), 2);
    return tui::CursorPosition{std::min<std::uint16_t>(sat_add_u16(popup->x + 1, text_width(text)), last),
                               static_cast<std::uint16_t>(popup->y + 1)};
}

void palette_key(SurfaceStates& surfaces, EditorState& editor, PendingInput& pending, const tui::KeyEvent& key) {
    // Saved before the key is handled, because Esc and Enter destroy the picker that holds the
    // query.
    if (surfaces.palette) surfaces.palette_query = surfaces.palette->picker.query();
    handle_palette_key(key, editor.mode, surfaces.palette, pending.synthetic_input, pending.synthetic_sequence,
                       palette_page_rows(editor.screen_size.rows));
}

void cancel_palette(SurfaceStates& surfaces, EditorState& editor) {
    if (!surfaces.palette) return;
    const Mode back = surfaces.palette->return_mode;
    surfaces.palette.reset();
    // A mode that has already moved on from Palette is kept.
    if (editor.mode == Mode::Palette) editor.mode = back;
}

}  // namespace

// The header's extern declaration gives this constant external linkage; constexpr alone would keep
// it private to this file.
constexpr SurfaceRow kPaletteSurface{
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
