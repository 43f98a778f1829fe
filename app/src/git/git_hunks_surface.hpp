#pragma once
// The Git hunk view as a surface of the run loop: opened from `:hunks` or its action on the
// focused window, drawn over that window's pane (first among the overlays, so that a palette
// opened from it goes over it), its keys (motions,
// stage, discard with its confirmation, refresh, save, close), the per-turn results of its
// workers with their status texts and log entries, and the buffer reload after a discard.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"
#include "core/src/buffer_id.hpp"

namespace nembra::app {

struct DrainContext;

void open_git_hunks_from_editor(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                ServiceState& services);

// `y` in the discard question.
void confirm_git_hunk_discard(SurfaceStates& surfaces, const EditorState& editor, QuestionQueue& questions);
// After an external change of a buffer was resolved: a reload of the view showing it, or the
// view marked stale when the disk state is still in doubt.
void git_hunks_after_external_resolution(SurfaceStates& surfaces, const EditorState& editor, core::BufferId buffer_id,
                                         bool settled);

// The drain steps: the view closed when the focused window no longer shows its buffer, then
// its workers' results taken in.
void guard_git_hunk_binding(SurfaceStates& surfaces, EditorState& editor, DrainContext& context);
void drain_git_hunk_view(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, const ViewState& view,
                         ServiceState& services, DrainContext& context);

extern const SurfaceRow kGitHunksSurface;

}  // namespace nembra::app
