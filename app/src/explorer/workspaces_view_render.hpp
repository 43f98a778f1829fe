#pragma once
// Drawing the Workspaces view into the explorer's area below its tab bar: the title with the
// current root, the list, the message row and the key-hint bar.

#include <optional>
#include <string_view>

#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

void render_workspaces_view(const WorkspacesViewState& view, tui::Frame& frame, core::Rect area, const Theme& theme,
                            std::optional<std::string_view> status);
void draw_workspaces_key_hints(tui::Frame& frame, core::Rect row, const Theme& theme);

}  // namespace nembra::app
