#include "app/src/loop/run_loop.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/loop/surfaces.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// A later window on the same file wins.
void remember_cursor_positions(RunLoopState& state) {
    for (const core::Window* window : core::layout_leaves(state.layout)) {
        if (window->buffer_index >= state.buffers.size()) continue;
        const core::Buffer& buffer = state.buffers[window->buffer_index];
        if (!buffer.path) continue;
        core::LineCol lc = core::cursor_line_col(window->cursor, buffer);
        state.remembered.last_positions[last_position_key_for_path(*buffer.path)] = LastPosition{lc.line, lc.col};
    }
}

// The loaded UI state with what this run changed; fields no part of the editor keeps yet stay
// as they were read.
UiState ui_state_to_save(const RunLoopState& state) {
    UiState ui_state = state.remembered.ui_state;
    ui_state.recent_files = state.recent_files;
    ui_state.markdown_rendered_files = markdown_rendered_list(state.markdown_rendered);
    ui_state.cursor_line_enabled = state.cursor_line_highlight;
    const FilePickerMemory& picker = state.surfaces.file_picker_memory;
    ui_state.picker_queries.file_picker = picker.file_query;
    ui_state.picker_queries.buffer_picker = picker.buffer_query;
    ui_state.file_picker_scope = picker.scope;
    ui_state.log_filter = state.surfaces.logs_memory.filter;
    keep_grep_memory(state.surfaces.grep_memory, ui_state);
    ui_state.preview_splits.diagnostics = state.surfaces.diagnostics_split;
    ui_state.picker_queries.palette = state.surfaces.palette_query;
    keep_explorer_memory(state.surfaces.explorer_memory, ui_state);
    return ui_state;
}

}  // namespace

void shut_down_run_loop(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal) {
    // Saves already on their way get a moment to report before the watcher goes.
    finish_pending_writes(*state, std::chrono::steady_clock::now() + std::chrono::seconds(2));
    if (state->copilot) state->copilot->shutdown();
    if (state->lsp) state->lsp->shutdown();
    cancel_open_surfaces(*state);
    remember_cursor_positions(*state);
    save_last_positions(state->state_dir, state->remembered.last_positions);
    save_ui_state(state->state_dir, ui_state_to_save(*state));
    state.reset();
    terminal.restore();
}

void abandon_run_loop(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal) {
    state.reset();
    terminal.restore();
}

}  // namespace nembra::app
