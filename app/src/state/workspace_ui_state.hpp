#pragma once
// The UI state is partly global (the palette query, the debug profiles, the cursor line, the
// logs filter) and partly per workspace: these move the per-workspace half between the UI
// state and a workspace profile.

#include <utility>

#include "app/src/state/ui_state_file.hpp"
#include "app/src/state/workspace_profile.hpp"

namespace nembra::app::state {

struct GlobalUiState {
    std::string palette;
    std::string debug_attach_profile;
    std::string debug_start_profile;
    bool cursor_line_enabled = false;
    LogFilter log_filter = LogFilter::All;
};

// A profile with the UI state's per-workspace fields: no words, breakpoints or session.
WorkspaceProfile seed_profile_from_ui_state(const UiState& ui_state);
std::pair<GlobalUiState, WorkspaceProfile> split_ui_state_for_workspace(const UiState& ui_state);
// Recent and Markdown-rendered files that name no path here are left out.
UiState merge_profile_into_ui_state(const WorkspaceProfile& profile, const GlobalUiState& global);

}  // namespace nembra::app::state
