#pragma once
// Moving a workspace's live state into its profile and back: the window layout becomes a saved
// session (scratch windows leave no leaf), and a saved session becomes a layout again, opening
// its files and reusing any buffer already open (so unsaved edits survive). Neither direction
// fails: a file that cannot be opened is a warning, and its window is left out.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/src/state/ui_state_file.hpp"
#include "app/src/state/workspace_profile.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {

// The path form by which two spellings of one file are recognised: canonical when it can be,
// else the path as given.
std::filesystem::path normalize_path_for_comparison(const std::filesystem::path& path);

// The live per-workspace values a capture takes, in the run loop's own forms.
struct WorkspaceStateSnapshot {
    std::vector<std::filesystem::path> open_file_paths;  // the workspace's buffers, in list order
    state::PickerQueries picker_queries;                  // the palette's query is not used
    std::vector<std::string> recent_files;                // newest first
    std::vector<std::string> markdown_rendered_files;     // ascending
    std::optional<std::filesystem::path> explorer_directory;
    std::optional<std::filesystem::path> commander_left_directory;
    std::optional<std::filesystem::path> commander_right_directory;
    state::PersistedGrepOptions grep_options;
    state::PreviewSplitRatios preview_splits;
    bool explorer_preview_enabled = false;
    state::CommanderSide commander_focused = state::CommanderSide::Left;
    state::ExplorerSurface explorer_surface = state::ExplorerSurface::Commander;
    std::optional<bool> format_on_save;
    state::FilePickerScope file_picker_scope = state::FilePickerScope::LaunchDirectory;
};

struct CapturedBreakpoint {
    std::filesystem::path path;
    std::uint64_t line = 0;
};

state::WorkspaceProfile capture_workspace_profile(const WorkspaceStateSnapshot& snapshot, const core::Layout& root,
                                                  const std::vector<core::Buffer>& buffers,
                                                  std::size_t focused_leaf, std::vector<std::string> workspace_words,
                                                  const std::vector<CapturedBreakpoint>& breakpoints);

namespace restore_warning {
struct InvalidPath {
    friend bool operator==(const InvalidPath&, const InvalidPath&) = default;
};
struct Missing {
    std::filesystem::path path;
    friend bool operator==(const Missing&, const Missing&) = default;
};
struct OpenFailed {
    std::filesystem::path path;
    std::string error;
    friend bool operator==(const OpenFailed&, const OpenFailed&) = default;
};
}  // namespace restore_warning
using SessionRestoreWarning = std::variant<restore_warning::InvalidPath, restore_warning::Missing,
                                           restore_warning::OpenFailed>;

namespace restored_session {
struct NoSession {};
struct Skipped {
    std::vector<SessionRestoreWarning> warnings;
};
struct Restored {
    core::Layout layout;
    std::size_t focused_leaf = 0;
    std::vector<SessionRestoreWarning> warnings;
};
}  // namespace restored_session
using RestoredSession = std::variant<restored_session::NoSession, restored_session::Skipped, restored_session::Restored>;

// May append buffers; never removes or changes one.
RestoredSession restore_workspace_session(const state::WorkspaceProfile& profile, std::vector<core::Buffer>& buffers);

std::vector<std::string> format_session_restore_warnings(const std::vector<SessionRestoreWarning>& warnings);
// None without warnings, else the prefix, ": " and the warnings joined by "; ".
std::optional<std::string> format_restore_status(std::string_view prefix,
                                                 const std::vector<SessionRestoreWarning>& warnings);

}  // namespace nembra::app
