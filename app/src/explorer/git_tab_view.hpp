#pragma once
// Drawing the explorer's Git tab into the explorer's area, whose first row is the explorer's
// own tab bar: the title row, the tree's rows (or a message), and the footer with the find
// prompt, the explorer's status message or the key hints.

#include <optional>
#include <string>

#include "app/src/explorer/git_tab.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/theme.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

// The number of body rows in an area `height` rows high (the page of PageDown).
std::uint64_t git_tab_page_height(std::uint16_t height);

void render_git_tab(tui::Frame& frame, Rect area, const GitTab& tab, const std::optional<std::string>& status_message,
                    const Theme& theme);

}  // namespace nembra::app
