/*
 * Carries workspace state between the running editor and its stored form. `live_ui_state` and
 * `adopt_ui_state` are the two directions of one field mapping, with
 * `services.remembered->ui_state` as the base for the first and the new home for the second.
 * `capture_current_workspace_profile` gathers the outgoing profile from `live_ui_state`,
 * `scope_buffer_paths`, the spelling words and the breakpoints. In the other direction,
 * `mark_session_buffers_in_scope` and `restore_profile_breakpoints` put parts of a profile back
 * into the editor and the debugger. A field added to one direction of the mapping usually needs
 * its counterpart in the other.
 */
#include "app/src/loop/workspace_state.hpp"

#include <algorithm>

#include "app/src/debugger/debugger.hpp"
#include "app/src/diagnostics/diagnostics_picker.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/session_capture.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/explorer_opening.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/logs/logs_screen.hpp"
#include "app/src/palette/command_palette.hpp"
#include "app/src/picker/file_picker_state.hpp"
#include "app/src/picker/live_grep_state.hpp"
#include "app/src/spelling/personal_dictionary.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

state::UiState live_ui_state(const SurfaceStates& surfaces, const EditorState& editor, const ViewState& view,
                             const ServiceState& services) {
    // Starting from a copy lets the values not overwritten below pass through. `format_on_save` is
    // one: `adopt_ui_state` reads it, but no assignment here derives it from the editor's
    // settings.
    state::UiState ui_state = services.remembered->ui_state;
    ui_state.recent_files = editor.recent_files;
    ui_state.markdown_rendered_files = markdown_rendered_list(view.markdown_rendered);
    ui_state.cursor_line_enabled = view.cursor_line_highlight;
    const FilePickerMemory& picker = surfaces.file_picker_memory;
    ui_state.picker_queries.file_picker = picker.file_query;
    ui_state.picker_queries.buffer_picker = picker.buffer_query;
    ui_state.file_picker_scope = picker.scope;
    ui_state.log_filter = surfaces.logs_memory->filter;
    keep_grep_memory(surfaces.grep_memory, ui_state);
    ui_state.preview_splits.diagnostics = surfaces.diagnostics_split;
    ui_state.picker_queries.palette = surfaces.palette_query;
    ui_state.picker_queries.diagnostics = surfaces.diagnostics_query;
    keep_explorer_memory(surfaces.explorer_memory, ui_state);
    return ui_state;
}

// `services.remembered` and `surfaces.logs_memory` are dereferenced without a check, so both must
// be set before this runs.
void adopt_ui_state(SurfaceStates& surfaces, EditorState& editor, ViewState& view, ServiceState& services,
                    state::UiState ui_state) {
    // The argument is moved from here, so the rest reads the stored copy through `ui`. Reading the
    // parameter after this line would give moved-from values.
    services.remembered->ui_state = std::move(ui_state);
    const state::UiState& ui = services.remembered->ui_state;
    editor.recent_files = ui.recent_files;
    view.markdown_rendered = markdown_render_state_from(ui.markdown_rendered_files);
    // A remembered choice wins over the configuration, even when it is false: stored false with
    // configured true gives false. Only when nothing is stored does the configured value apply.
    editor.settings.format_on_save = ui.format_on_save.value_or(editor.settings.format_on_save_configured);
    view.cursor_line_highlight = ui.cursor_line_enabled;
    FilePickerMemory& picker = surfaces.file_picker_memory;
    picker.file_query = ui.picker_queries.file_picker;
    picker.buffer_query = ui.picker_queries.buffer_picker;
    picker.scope = ui.file_picker_scope;
    surfaces.logs_memory->filter = ui.log_filter;
    surfaces.grep_memory = grep_memory_from(ui);
    surfaces.diagnostics_split = ui.preview_splits.diagnostics;
    surfaces.palette_query = ui.picker_queries.palette;
    surfaces.diagnostics_query = ui.picker_queries.diagnostics;
    surfaces.explorer_memory = explorer_memory_from(ui);
}

std::vector<std::filesystem::path> scope_buffer_paths(const EditorState& editor, const ScopeKey& key) {
    std::vector<std::filesystem::path> paths;
    // Buffers without a path are left out, so the result can be shorter than the scope's buffer
    // list.
    for (std::size_t index : buffers_in_scope(editor.buffers, editor.buffer_scopes, key))
        if (editor.buffers[index].path) paths.push_back(*editor.buffers[index].path);
    return paths;
}

// Only buffers already in `editor.buffers` are touched; a session file with no open buffer is not
// opened here. The entries go under `editor.scope_key`, while the capture below looks up
// `current_scope_key(services)`, so the two must name the same scope for these files to be
// captured again.
void mark_session_buffers_in_scope(EditorState& editor, const state::WorkspaceProfile& profile) {
    if (!profile.session) return;
    std::vector<std::filesystem::path> wanted;
    // Stored paths that do not convert are dropped. The others are normalized once here, and
    // buffer paths get the same treatment below, so both sides of the comparison have the same
    // form.
    for (const state::PersistedPath& file : profile.session->open_files)
        if (auto path = state::persisted_path_to_path(file)) wanted.push_back(normalize_path_for_comparison(*path));
    for (const core::Buffer& buffer : editor.buffers) {
        if (!buffer.path) continue;
        if (std::find(wanted.begin(), wanted.end(), normalize_path_for_comparison(*buffer.path)) == wanted.end())
            continue;
        std::vector<ScopeKey>& keys = editor.buffer_scopes[buffer.id()];
        // The check keeps a scope from being listed twice for one buffer, so marking the same
        // profile again changes nothing. Keys of other scopes stay in the list, as one buffer can
        // belong to several.
        if (std::find(keys.begin(), keys.end(), editor.scope_key) == keys.end()) keys.push_back(editor.scope_key);
    }
}

void restore_profile_breakpoints(DebuggerState& debugger, const state::WorkspaceProfile& profile) {
    std::vector<DebugBreakpoint> breakpoints;
    for (const state::WorkspaceBreakpoint& saved : profile.breakpoints) {
        auto path = state::persisted_path_to_path(saved.path);
        if (!path) continue;  // a loaded profile has none such; kept safe for one built in memory
        // Path and line are the two values taken from the profile; whatever else a breakpoint
        // holds keeps its default.
        DebugBreakpoint breakpoint;
        breakpoint.path = std::move(*path);
        breakpoint.line = saved.line;
        breakpoints.push_back(std::move(breakpoint));
    }
    // The list is handed over in one call after the loop, and also when it is empty, so a profile
    // without breakpoints does not simply skip the step.
    replace_debug_breakpoints(debugger.breakpoints(), breakpoints);
}

state::WorkspaceProfile capture_current_workspace_profile(SurfaceStates& surfaces, const EditorState& editor,
                                                          const ViewState& view, const ServiceState& services) {
    // This has to come before the snapshot, because `live_ui_state` reads `explorer_memory`. It is
    // also the reason `surfaces` is not const here.
    if (surfaces.explorer) remember_explorer_layout(*surfaces.explorer, surfaces.explorer_memory);
    WorkspaceStateSnapshot snapshot{
        .open_file_paths = scope_buffer_paths(editor, current_scope_key(services)),
        .ui_fields = live_ui_state(surfaces, editor, view, services),
    };
    // Without a spell checker the profile is captured with an empty word list.
    std::vector<std::string> words;
    if (services.spell) words = sorted_workspace_spell_words(*services.spell);
    std::vector<DebugBreakpoint> breakpoints;
    // The debugger keeps its breakpoints grouped by file; the profile takes one flat list, so the
    // groups are joined end to end. With no debugger the list stays empty.
    if (services.debugger)
        for (const auto& [file, in_file] : services.debugger->breakpoints())
            breakpoints.insert(breakpoints.end(), in_file.begin(), in_file.end());
    return capture_workspace_profile(snapshot, editor.layout, editor.buffers, editor.focused_leaf, std::move(words),
                                     breakpoints);
}

}  // namespace nembra::app
