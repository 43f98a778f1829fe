#include "app/src/completion/completion_loop.hpp"

#include <string>

#include "app/src/copilot/copilot_completion.hpp"
#include "app/src/windows/window_panes.hpp"

namespace nembra::app {

void open_completion_menu(RunLoopState& state, const core::Window& window) {
    const core::Buffer* buffer = buffer_shown(state, window);
    if (!buffer) return;
    const CompletionContext context{state.launch_directory,
                                    state.lsp ? &state.lsp->manager() : nullptr,
                                    state.settings.completion_lsp,
                                    state.settings.completion_paths,
                                    state.settings.completion_buffer_tokens,
                                    state.copilot ? &*state.copilot : nullptr,
                                    state.settings.completion_copilot,
                                    tab_width_of(state),
                                    state.settings.insert_spaces};
    close_completion_menu(state.completion.menu);
    state.completion.menu = start_completion(state.buffers, *buffer, window.cursor.byte, context);
    if (state.completion.menu) return;
    const bool starting = state.lsp && state.lsp->language_server_is_starting(*buffer);
    state.status_message = std::string(no_completion_status(state.settings.completion_lsp, starting));
}

void drain_completion_menu(RunLoopState& state) {
    bool closed_empty = false;
    if (std::optional<CompletionMenu>& menu = state.completion.menu) {
        const core::Window& window = focused_window(state);
        const core::Buffer* buffer = buffer_shown(state, window);
        // What the sources answer now is about text or a place the user has left.
        if (state.mode != Mode::Insert || !buffer || buffer->id() != menu->buffer_id ||
            buffer->version() != menu->buffer_version || window.cursor.byte != menu->cursor) {
            close_completion_menu(menu);
        } else {
            poll_completion_sources(*menu, *buffer);
            if (menu->note) state.completion.pending_status = std::move(*std::exchange(menu->note, std::nullopt));
            if (menu->candidates.empty() && !completion_sources_pending(*menu)) {
                close_completion_menu(menu);
                closed_empty = true;
            }
        }
    }
    if (state.status_message) return;
    if (state.completion.pending_status)
        state.status_message = std::move(*std::exchange(state.completion.pending_status, std::nullopt));
    else if (closed_empty)
        state.status_message = "No completion candidates";
}

void draw_completion_popup(tui::Frame& frame, RunLoopState& state, Rect focused_pane) {
    CompletionMenu* menu = state.completion.menu ? &*state.completion.menu : nullptr;
    if (!menu) return;
    const std::optional<ScreenCell> cell = focused_cursor_position(state, state, state, focused_pane);
    if (!cell) return;
    if (!menu->candidates.empty()) {
        const bool drawn = draw_completion_menu(frame, focused_pane, cell->x, cell->y, completion_menu_rows(*menu),
                                                menu->selected, state.theme);
        if (!drawn) return;
        if (auto shown = selected_completion_needing_detail(*menu); shown && state.copilot)
            notify_copilot_completion_shown(*state.copilot, *shown);
        return;
    }
    const std::string waiting[] = {std::string(spinner_frame(state.spinner_tick)) + " completing"};
    draw_cursor_popup_list(frame, focused_pane, cell->x, cell->y, waiting, false, 0, state.theme);
}

}  // namespace nembra::app
