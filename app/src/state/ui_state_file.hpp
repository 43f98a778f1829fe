/*
 * Holds the user's UI choices as plain structs and, for each, a RecordSpec that pairs the TOML
 * keys with member pointers. The parse and serialize functions work on whole UiState values, so
 * callers never handle single keys. A stored setting therefore lives in two places, the struct
 * member with its initial value and the entry in the spec, and both must change together.
 */
#pragma once
// `ui_state.toml`: the user's UI choices across runs. Every key may be missing: an empty file
// is the default state.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/state/persisted_path.hpp"
#include "app/src/state/shared_members.hpp"

namespace nembra::app::state {

struct PickerQueries {
    std::string palette;
    std::string buffer_picker;
    std::string diagnostics;
    std::string file_picker;
    std::string grep;
    // Defaulted, so a member added later takes part in the comparison without further work.
    friend bool operator==(const PickerQueries&, const PickerQueries&) = default;
};

struct UiState {
    PickerQueries picker_queries;
    std::string debug_attach_profile;  // empty: none
    std::string debug_start_profile;
    PersistedGrepOptions grep_options;
    PreviewSplitRatios preview_splits;
    // The initializers in this struct double as the values for keys the file does not have.
    FilePickerScope file_picker_scope = FilePickerScope::LaunchDirectory;
    bool explorer_preview_enabled = false;
    ExplorerSurface explorer_surface = ExplorerSurface::Commander;
    std::optional<PersistedPath> explorer_directory;
    std::optional<PersistedPath> commander_left_directory;
    std::optional<PersistedPath> commander_right_directory;
    CommanderSide commander_focused = CommanderSide::Left;
    std::optional<bool> format_on_save;  // none until the user toggles it
    bool cursor_line_enabled = false;
    LogFilter log_filter = LogFilter::All;
    // Plain strings, so that the loader can still pick them out of a document that does not read
    // as a whole record.
    std::vector<std::string> recent_files;  // path keys, newest first
    std::vector<std::string> markdown_rendered_files;
    friend bool operator==(const UiState&, const UiState&) = default;
};

// The quoted keys are the file format: after a rename, values saved under the old key are no
// longer found.
template <>
struct RecordSpec<PickerQueries> {
    static constexpr std::string_view name = "PickerQueries";
    static constexpr auto fields =
        std::make_tuple(defaulted("palette", &PickerQueries::palette), defaulted("buffer_picker", &PickerQueries::buffer_picker),
                        defaulted("diagnostics", &PickerQueries::diagnostics),
                        defaulted("file_picker", &PickerQueries::file_picker), defaulted("grep", &PickerQueries::grep));
};

// The list is kept by hand, so a new member of UiState needs its own entry here to be stored. The
// explorer and commander keys are flat at the root, unlike in a workspace profile, which groups
// them in tables.
template <>
struct RecordSpec<UiState> {
    static constexpr std::string_view name = "UiState";
    static constexpr auto fields = std::make_tuple(
        defaulted("picker_queries", &UiState::picker_queries),
        defaulted("debug_attach_profile", &UiState::debug_attach_profile),
        defaulted("debug_start_profile", &UiState::debug_start_profile), defaulted("grep_options", &UiState::grep_options),
        defaulted("preview_splits", &UiState::preview_splits), defaulted("file_picker_scope", &UiState::file_picker_scope),
        defaulted("explorer_preview_enabled", &UiState::explorer_preview_enabled),
        defaulted("explorer_surface", &UiState::explorer_surface),
        defaulted("explorer_directory", &UiState::explorer_directory),
        defaulted("commander_left_directory", &UiState::commander_left_directory),
        defaulted("commander_right_directory", &UiState::commander_right_directory),
        defaulted("commander_focused", &UiState::commander_focused), defaulted("format_on_save", &UiState::format_on_save),
        defaulted("cursor_line_enabled", &UiState::cursor_line_enabled), defaulted("log_filter", &UiState::log_filter),
        defaulted("recent_files", &UiState::recent_files),
        defaulted("markdown_rendered_files", &UiState::markdown_rendered_files));
};

Read<UiState> parse_ui_state_toml(std::string_view text);
// Gives the error text instead when the record cannot be written as TOML.
std::expected<std::string, std::string> serialize_ui_state(const UiState& state);

}  // namespace nembra::app::state
