/*
 * Divides one UiState into a global part and a workspace profile, and joins the two again.
 * Splitting builds the global part itself and leaves the profile to seed_profile_from_ui_state;
 * merging starts from a default UiState and fills it from both. A setting must be copied in both
 * directions, or it falls back to its default after a round trip. The profile's session and
 * breakpoints take no part: seeding leaves them at their defaults and merging does not read them.
 */
#include "app/src/state/workspace_ui_state.hpp"

#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app::state {
namespace {

// Fills only the utf8 member of each path. Order and duplicates are kept, and nothing is checked
// here.
std::vector<PersistedPath> utf8_paths(const std::vector<std::string>& texts) {
    std::vector<PersistedPath> out;
    for (const std::string& text : texts) {
        PersistedPath path;
        path.utf8 = text;
        out.push_back(std::move(path));
    }
    return out;
}

std::vector<std::string> path_texts(const std::vector<PersistedPath>& paths) {
    std::vector<std::string> out;
    // A path that cannot be converted is dropped, so the result may be shorter than the input.
    // Bytes that are not valid UTF-8 are replaced, so such a text no longer names the original
    // file.
    for (const PersistedPath& persisted : paths)
        if (auto path = persisted_path_to_path(persisted)) out.push_back(core::utf8_lossy(platform::path_text(*path)));
    return out;
}

}  // namespace

WorkspaceProfile seed_profile_from_ui_state(const UiState& ui_state) {
    WorkspaceProfile profile;
    // Has to equal the version that validate_workspace_profile accepts, or the seeded profile
    // could not be saved.
    profile.version = 1;
    profile.picker_queries = {
        .buffer_picker = ui_state.picker_queries.buffer_picker,
        .diagnostics = ui_state.picker_queries.diagnostics,
        .file_picker = ui_state.picker_queries.file_picker,
        .grep = ui_state.picker_queries.grep,
    };
    profile.grep_options = ui_state.grep_options;
    profile.preview_splits = ui_state.preview_splits;
    profile.file_picker_scope = ui_state.file_picker_scope;
    profile.format_on_save = ui_state.format_on_save;
    // Filled by position, here and for the commander, so the values must follow the order of the
    // struct's members.
    profile.explorer = {ui_state.explorer_preview_enabled, ui_state.explorer_surface, ui_state.explorer_directory};
    profile.commander = {ui_state.commander_left_directory, ui_state.commander_right_directory,
                         ui_state.commander_focused};
    profile.recent_files = utf8_paths(ui_state.recent_files);
    profile.markdown_rendered_files = utf8_paths(ui_state.markdown_rendered_files);
    return profile;
}

std::pair<GlobalUiState, WorkspaceProfile> split_ui_state_for_workspace(const UiState& ui_state) {
    // The palette query is the one picker query that goes to the global part; the other four go to
    // the profile.
    GlobalUiState global{ui_state.picker_queries.palette, ui_state.debug_attach_profile, ui_state.debug_start_profile,
                         ui_state.cursor_line_enabled, ui_state.log_filter};
    return {std::move(global), seed_profile_from_ui_state(ui_state)};
}

UiState merge_profile_into_ui_state(const WorkspaceProfile& profile, const GlobalUiState& global) {
    UiState ui_state;
    ui_state.picker_queries = {
        .palette = global.palette,
        .buffer_picker = profile.picker_queries.buffer_picker,
        .diagnostics = profile.picker_queries.diagnostics,
        .file_picker = profile.picker_queries.file_picker,
        .grep = profile.picker_queries.grep,
    };
    ui_state.debug_attach_profile = global.debug_attach_profile;
    ui_state.debug_start_profile = global.debug_start_profile;
    ui_state.grep_options = profile.grep_options;
    ui_state.preview_splits = profile.preview_splits;
    ui_state.file_picker_scope = profile.file_picker_scope;
    ui_state.explorer_preview_enabled = profile.explorer.preview_enabled;
    ui_state.explorer_surface = profile.explorer.surface;
    ui_state.explorer_directory = profile.explorer.directory;
    ui_state.commander_left_directory = profile.commander.left_directory;
    ui_state.commander_right_directory = profile.commander.right_directory;
    ui_state.commander_focused = profile.commander.focused;
    ui_state.format_on_save = profile.format_on_save;
    ui_state.cursor_line_enabled = global.cursor_line_enabled;
    ui_state.log_filter = global.log_filter;
    // Not an exact inverse of seeding, since path_texts can drop or alter entries.
    ui_state.recent_files = path_texts(profile.recent_files);
    ui_state.markdown_rendered_files = path_texts(profile.markdown_rendered_files);
    return ui_state;
}

}  // namespace nembra::app::state
