#pragma once
// Drawing the Commander into the explorer's area (its top row is the tab bar, left alone): the
// framed box with one or two columns, the directory panes with their marks, icons, names,
// sizes and scrollbars, the file preview, the footer with its prompt and key hints, the open
// dialog; and the mouse over that area.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/src/explorer/explorer_state.hpp"
#include "app/src/questions/dialog.hpp"
#include "app/src/view/theme.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// 512B, 1.5K, 2.0M: below 1024 bytes, kibibytes, mebibytes with one decimal.
std::string format_size(std::uint64_t bytes);

void render_explorer_surface(tui::Frame& frame, Rect area, const ExplorerState& state, const Theme& theme,
                             std::uint32_t tab_width);
void render_directory_pane(tui::Frame& frame, Rect rect, const DirectoryPane& pane, bool focused, const Theme& theme);
void render_pane_scrollbar(tui::Frame& frame, Rect rect, std::size_t entries, std::size_t scroll, bool focused,
                           const Theme& theme);
void render_commander_preview(tui::Frame& frame, Rect rect, const ExplorerState& state, const Theme& theme,
                              std::uint32_t tab_width);

std::vector<KeyHint> commander_key_hints(std::uint16_t available, bool preview_on);

// True when the event fell inside the area (it is then consumed, whatever it did).
bool commander_handle_mouse(ExplorerState& state, Rect area, const tui::MouseEvent& event);
// The key of the footer hint under a click.
std::optional<tui::KeyEvent> commander_hint_at_click(Rect area, const ExplorerState& state, std::uint16_t column,
                                                     std::uint16_t row);

}  // namespace nembra::app
