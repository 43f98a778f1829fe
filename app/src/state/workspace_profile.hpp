/*
 * Describes one workspace's saved state as a tree of small records, with WorkspaceProfile at the
 * root and a RecordSpec beside each that maps TOML keys to members. Reading starts from the member
 * initializers and replaces those whose keys are present. Several members use the same shared
 * types as the UI state, so a change to one of those types affects both files. Paths are stored as
 * PersistedPath throughout, while the UI state keeps its file lists as strings.
 */
#pragma once
// A workspace's profile (`workspaces/<id>.toml`): what the editor restores when the workspace
// becomes active, with its saved window session. Every key may be missing: an empty file is
// the default profile.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/state/persisted_path.hpp"
#include "app/src/state/shared_members.hpp"
#include "app/src/state/workspace_session.hpp"

namespace nembra::app::state {

// The palette's query is global; it lives in the UI state only.
struct WorkspacePickerQueries {
    std::string buffer_picker;
    std::string diagnostics;
    std::string file_picker;
    std::string grep;
    friend bool operator==(const WorkspacePickerQueries&, const WorkspacePickerQueries&) = default;
};

// Becomes a table of its own under `explorer`, so its keys need no prefix; the UI state spells the
// same choices as `explorer_surface` and the like.
struct WorkspaceExplorerState {
    bool preview_enabled = false;
    ExplorerSurface surface = ExplorerSurface::Commander;
    std::optional<PersistedPath> directory;  // of the focused commander pane
    friend bool operator==(const WorkspaceExplorerState&, const WorkspaceExplorerState&) = default;
};

struct WorkspaceCommanderState {
    // Each pane's directory is optional on its own, so one side can be stored without the other.
    std::optional<PersistedPath> left_directory;
    std::optional<PersistedPath> right_directory;
    CommanderSide focused = CommanderSide::Left;
    friend bool operator==(const WorkspaceCommanderState&, const WorkspaceCommanderState&) = default;
};

// The one record here whose keys are all required, since a breakpoint without a file or a line has
// no useful default.
struct WorkspaceBreakpoint {
    PersistedPath path;
    std::uint64_t line = 0;  // as the debug session numbers it
    friend bool operator==(const WorkspaceBreakpoint&, const WorkspaceBreakpoint&) = default;
};

struct WorkspaceProfile {
    // A file without the key counts as version 1. Nothing here compares the number; it is only
    // carried through.
    std::uint32_t version = 1;
    WorkspacePickerQueries picker_queries;
    PersistedGrepOptions grep_options;
    PreviewSplitRatios preview_splits;
    FilePickerScope file_picker_scope = FilePickerScope::LaunchDirectory;
    WorkspaceExplorerState explorer;
    WorkspaceCommanderState commander;
    // Three states, so a stored false differs from no choice at all; a plain bool would lose that.
    std::optional<bool> format_on_save;  // none: the configured setting applies
    std::vector<PersistedPath> recent_files;  // newest first
    std::vector<PersistedPath> markdown_rendered_files;
    // The type does not enforce the order, so code that adds a word must insert it in its place.
    std::vector<std::string> spell_words;  // sorted ascending
    std::vector<WorkspaceBreakpoint> breakpoints;
    // None when the profile holds no saved session, which differs from a session that is present
    // but empty.
    std::optional<WorkspaceSession> session;
    friend bool operator==(const WorkspaceProfile&, const WorkspaceProfile&) = default;
};

// Every key is defaulted, so a file may hold any subset of the queries; a missing one reads as an
// empty string.
template <>
struct RecordSpec<WorkspacePickerQueries> {
    static constexpr std::string_view name = "WorkspacePickerQueries";
    static constexpr auto fields = std::make_tuple(defaulted("buffer_picker", &WorkspacePickerQueries::buffer_picker),
                                                   defaulted("diagnostics", &WorkspacePickerQueries::diagnostics),
                                                   defaulted("file_picker", &WorkspacePickerQueries::file_picker),
                                                   defaulted("grep", &WorkspacePickerQueries::grep));
};

template <>
struct RecordSpec<WorkspaceExplorerState> {
    static constexpr std::string_view name = "WorkspaceExplorerState";
    static constexpr auto fields = std::make_tuple(defaulted("preview_enabled", &WorkspaceExplorerState::preview_enabled),
                                                   defaulted("surface", &WorkspaceExplorerState::surface),
                                                   defaulted("directory", &WorkspaceExplorerState::directory));
};

template <>
struct RecordSpec<WorkspaceCommanderState> {
    static constexpr std::string_view name = "WorkspaceCommanderState";
    static constexpr auto fields = std::make_tuple(defaulted("left_directory", &WorkspaceCommanderState::left_directory),
                                                   defaulted("right_directory", &WorkspaceCommanderState::right_directory),
                                                   defaulted("focused", &WorkspaceCommanderState::focused));
};

// `line` starts at 0 in the struct, but as the key is required that value does not stand in for a
// missing line.
template <>
struct RecordSpec<WorkspaceBreakpoint> {
    static constexpr std::string_view name = "WorkspaceBreakpoint";
    static constexpr auto fields =
        std::make_tuple(required("path", &WorkspaceBreakpoint::path), required("line", &WorkspaceBreakpoint::line));
};

// Lists the members by hand, so a new one needs an entry here to be stored, with a default that
// suits profiles written before it existed. Nested records are handled through their own specs,
// and C++ requires each specialization to be declared before code that would instantiate it.
template <>
struct RecordSpec<WorkspaceProfile> {
    static constexpr std::string_view name = "WorkspaceProfile";
    static constexpr auto fields = std::make_tuple(
        defaulted("version", &WorkspaceProfile::version), defaulted("picker_queries", &WorkspaceProfile::picker_queries),
        defaulted("grep_options", &WorkspaceProfile::grep_options),
        defaulted("preview_splits", &WorkspaceProfile::preview_splits),
        defaulted("file_picker_scope", &WorkspaceProfile::file_picker_scope),
        defaulted("explorer", &WorkspaceProfile::explorer), defaulted("commander", &WorkspaceProfile::commander),
        defaulted("format_on_save", &WorkspaceProfile::format_on_save),
        defaulted("recent_files", &WorkspaceProfile::recent_files),
        defaulted("markdown_rendered_files", &WorkspaceProfile::markdown_rendered_files),
        defaulted("spell_words", &WorkspaceProfile::spell_words),
        defaulted("breakpoints", &WorkspaceProfile::breakpoints), defaulted("session", &WorkspaceProfile::session));
};

// On failure the result carries the read error in place of a profile, so callers must test it
// before use.
Read<WorkspaceProfile> parse_workspace_profile_toml(std::string_view text);
// Builds the text only; writing it to disk is left to the caller.
std::expected<std::string, std::string> serialize_workspace_profile_document(const WorkspaceProfile& profile);

}  // namespace nembra::app::state
