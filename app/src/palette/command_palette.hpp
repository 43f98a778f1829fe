#pragma once
// The command palette: a centred popup over the editor listing what can be done in the context
// it was opened from with the keys that do it, narrowed by the fuzzy picker as the user types.
// Enter replays the chosen row's keys as input for the mode it returns to, as if typed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

#include "app/src/editor/synthetic_input.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/palette/palette_entries.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct PaletteState {
    core::Picker<PaletteEntry> picker;
    Mode return_mode = Mode::Normal;
};

// The entries of the context under the saved query, selection on the first row.
PaletteState new_command_palette(const KeymapNode& keymap, std::span<const std::string> aliases,
                                 PaletteContext context, const std::string& query);

// The list rows of the popup for a terminal height: its page for PgUp and PgDn.
std::size_t palette_page_rows(std::uint16_t terminal_rows);

// One key in PALETTE mode. Esc and Enter close the palette and set `mode` to its return mode;
// Enter first queues the highlighted row's keys (or raw key) tagged for that mode, when the row
// belongs to it.
void handle_palette_key(const tui::KeyEvent& key, Mode& mode, std::optional<PaletteState>& palette,
                        std::deque<SyntheticInput>& queue, std::uint64_t& sequence, std::size_t page);

// The popup's rectangle in the terminal area; none when it is too low to draw.
std::optional<core::Rect> palette_popup_rect(core::Rect area);
void render_command_palette(tui::Frame& frame, core::Rect area, const core::Picker<PaletteEntry>& picker,
                            const Theme& theme);

}  // namespace nembra::app
