#pragma once
// The state of every full-screen surface and overlay, each absent while it is closed, and what
// the run loop remembers of them between openings.

#include <optional>

#include "app/src/debug_ui/debug_panel.hpp"
#include "app/src/diagnostics/diagnostics_picker.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/git_hunks/hunk_view_state.hpp"
#include "app/src/health/health_screen.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/logs/logs_screen.hpp"
#include "app/src/outline/outline_state.hpp"
#include "app/src/palette/command_palette.hpp"
#include "app/src/picker/debug_profile_picker.hpp"
#include "app/src/picker/file_picker_state.hpp"
#include "app/src/picker/live_grep_state.hpp"
#include "app/src/picker/process_picker.hpp"
#include "app/src/spelling/spelling_review.hpp"

namespace nembra::app {

struct SurfaceStates {
    std::optional<GitHunkViewState> git_hunks;
    std::optional<OutlineSurface> outline;
    std::optional<FilePickerSurface> file_picker;
    FilePickerMemory file_picker_memory;
    std::optional<HealthScreen> health;
    std::optional<LogsScreen> logs;
    LogsMemory logs_memory;
    std::optional<LiveGrep> live_grep;
    GrepMemory grep_memory;
    std::optional<PaletteState> palette;
    std::string palette_query;
    std::optional<SpellingReview> spelling;
    std::string spelling_query;  // for the rest of the run, never saved
    std::optional<DiagnosticsPicker> diagnostics;
    std::string diagnostics_query;
    // The list's share beside the preview of the diagnostics and spelling panels, per mille.
    std::uint16_t diagnostics_split = 450;
    std::optional<ExplorerState> explorer;
    ExplorerMemory explorer_memory;
    std::optional<GitTabSnapshot> git_tab_snapshot;  // of the last closing, while it fits
    std::optional<DebugProfilePicker> debug_profiles;
    std::optional<ProcessPickerState> processes;
    std::optional<DebugPanelState> debug_panel;
    std::optional<InstallDialog> install_dialog;
};

}  // namespace nembra::app
