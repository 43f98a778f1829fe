#pragma once
// The Git hunk view as a surface of the run loop: opened from `:hunks` or its action on the
// focused window, drawn over that window's pane (first among the overlays, so that a palette
// opened from it goes over it), its keys (motions,
// stage, discard with its confirmation, refresh, save, close), the per-turn results of its
// workers with their status texts and log entries, and the buffer reload after a discard.

#include "app/src/loop/surface_row.hpp"
#include "core/src/buffer_id.hpp"

namespace nembra::app {

void open_git_hunks_from_editor(RunLoopState& state);

bool git_hunks_open(const RunLoopState& state);
void draw_git_hunks_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest git_hunks_cursor(const RunLoopState& state, const FrameAreas& areas);
void git_hunks_key(RunLoopState& state, const tui::KeyEvent& key);
void cancel_git_hunks(RunLoopState& state);
// `y` in the discard question.
void confirm_git_hunk_discard(RunLoopState& state);
// After an external change of a buffer was resolved: a reload of the view showing it, or the
// view marked stale when the disk state is still in doubt.
void git_hunks_after_external_resolution(RunLoopState& state, core::BufferId buffer_id, bool settled);

inline constexpr SurfaceRow kGitHunksSurface{
    SurfaceId::GitHunks, "git hunks", Mode::GitHunks, SurfaceLayer::Overlay, 8, true,
    git_hunks_open, draw_git_hunks_surface, git_hunks_cursor, git_hunks_key,
    nullptr, nullptr, cancel_git_hunks,
};

}  // namespace nembra::app
