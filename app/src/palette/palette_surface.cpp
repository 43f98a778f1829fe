#include "app/src/palette/palette_surface.hpp"

#include "app/src/palette/command_palette.hpp"

namespace nembra::app {

void open_command_palette(RunLoopState& state, PaletteContext context) {
    state.surfaces.palette =
        new_command_palette(state.key_trie, state.aliases, context, state.surfaces.palette_query);
    state.mode = Mode::Palette;
}

bool palette_open(const RunLoopState& state) { return state.surfaces.palette.has_value(); }

void draw_palette_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas) {
    render_command_palette(frame, areas.screen, state.surfaces.palette->picker, state.theme);
}

tui::CursorRequest palette_cursor(const RunLoopState& state, const FrameAreas& areas) {
    const std::optional<core::Rect> popup = palette_popup_rect(areas.screen);
    if (!popup) return std::nullopt;
    const std::string text = "> " + state.surfaces.palette->picker.query();
    const std::uint16_t last = sat_sub_u16(sat_add_u16(popup->x, popup->width), 2);
    return tui::CursorPosition{std::min<std::uint16_t>(sat_add_u16(popup->x + 1, tui::grapheme_count(text)), last),
                               static_cast<std::uint16_t>(popup->y + 1)};
}

void palette_key(RunLoopState& state, const tui::KeyEvent& key) {
    if (state.surfaces.palette) state.surfaces.palette_query = state.surfaces.palette->picker.query();
    handle_palette_key(key, state.mode, state.surfaces.palette, state.synthetic_input, state.synthetic_sequence,
                       palette_page_rows(state.screen_size.rows));
}

void cancel_palette(RunLoopState& state) {
    if (!state.surfaces.palette) return;
    const Mode back = state.surfaces.palette->return_mode;
    state.surfaces.palette.reset();
    if (state.mode == Mode::Palette) state.mode = back;
}

}  // namespace nembra::app
