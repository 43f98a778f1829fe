#pragma once
// Drawing the Git hunk view: one screen row per diff row, each line row with its old and new
// line numbers, a change marker and its text in syntax colours on a tinted background, the
// changed characters tinted more strongly, the selected row highlighted; messages in place of
// rows while loading, after a failure or when there is nothing to show.

#include <cstdint>
#include <optional>
#include <utility>

#include "app/src/git/hunk_view_state.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

void render_git_hunk_view(tui::Frame& frame, core::Rect area, const GitHunkViewState& state, const Theme& theme);
std::optional<std::pair<std::uint16_t, std::uint16_t>> git_hunk_view_cursor_position(const GitHunkViewState& state,
                                                                                     core::Rect area);
std::uint16_t hunk_line_number_width(const std::vector<HunkViewRow>& rows);

}  // namespace nembra::app
