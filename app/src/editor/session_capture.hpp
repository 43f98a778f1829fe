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

#include "app/src/state/debug_breakpoints.hpp"
#include "app/src/state/ui_state_file.hpp"
#include "app/src/state/workspace_profile.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {

// The path form by which two spellings of one file are recognised: canonical when it can be,
// else the path as given.
std::filesystem::path normalize_path_for_comparison(const std::filesystem::path& path);

// The live per-workspace values a capture takes: the workspace's files and the UI fields in the
// UI state's own forms (its global fields are not taken; the profile's other fields come from
// `seed_profile_from_ui_state`, so a capture and a seeding keep the same fields).
struct WorkspaceStateSnapshot {
    std::vector<std::filesystem::path> open_file_paths;  // the workspace's buffers, in list order
    state::UiState ui_fields;
};

state::WorkspaceProfile capture_workspace_profile(const WorkspaceStateSnapshot& snapshot, const core::Layout& root,
                                                  const std::vector<core::Buffer>& buffers,
                                                  std::size_t focused_leaf, std::vector<std::string> workspace_words,
                                                  const std::vector<DebugBreakpoint>& breakpoints);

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
