#pragma once
// The run loop's side of a workspace's state: the live UI fields as one `UiState`, the same
// fields taken back from one, and the capture of the current workspace's profile (the fields,
// the window session, its files and the workspace words).

#include <filesystem>
#include <vector>

#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/state/workspace_profile.hpp"
#include "app/src/state/workspace_ui_state.hpp"
#include "core/src/strong_typedef.hpp"

namespace nembra::app {

// The UI state as the editor now holds it; the fields no part of the editor keeps live stay as
// they were loaded (or as the last activated profile gave them).
state::UiState live_ui_state(const SurfaceStates& surfaces, const EditorState& editor, const ViewState& view,
                             const ServiceState& services);
// The live fields take the UI state's values, and it becomes the remembered one.
void adopt_ui_state(SurfaceStates& surfaces, EditorState& editor, ViewState& view, ServiceState& services,
                    state::UiState ui_state);

// The paths, in buffer-list order, of the buffers recorded under the scope.
std::vector<std::filesystem::path> scope_buffer_paths(const EditorState& editor, const ScopeKey& key);
// Records the buffers the profile's session names in `open_files` under the current scope.
void mark_session_buffers_in_scope(EditorState& editor, const state::WorkspaceProfile& profile);

// The debugger's breakpoints become the profile's.
void restore_profile_breakpoints(DebuggerState& debugger, const state::WorkspaceProfile& profile);

// The current workspace's profile: the live fields (the open explorer's directories first taken
// into them), the window session with the current scope's files, the workspace words and the
// debugger's breakpoints.
state::WorkspaceProfile capture_current_workspace_profile(SurfaceStates& surfaces, const EditorState& editor,
                                                          const ViewState& view, const ServiceState& services);

}  // namespace nembra::app
