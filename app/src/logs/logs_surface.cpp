#include "app/src/logs/logs_surface.hpp"

#include "app/src/command_line/loop_ex_commands.hpp"
#include "app/src/logs/logs_screen.hpp"

namespace nembra::app {
namespace {

void remember(RunLoopState& state) {
    if (!state.surfaces.logs) return;
    state.surfaces.logs_memory.query = state.surfaces.logs->picker.query();
    state.surfaces.logs_memory.filter = state.surfaces.logs->filter;
}

}  // namespace

void open_logs_surface(RunLoopState& state) {
    const LogsMemory& memory = state.surfaces.logs_memory;
    state.surfaces.logs = open_logs_screen(process_log_store(), memory.query, memory.filter);
    state.mode = Mode::Logs;
}

bool logs_open(const RunLoopState& state) { return state.surfaces.logs.has_value(); }

void draw_logs_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas) {
    render_logs_screen(frame, areas.editor, *state.surfaces.logs, state.theme);
    draw_status_row(frame, state, areas.status_row, Mode::Logs, false);
}

tui::CursorRequest logs_cursor(const RunLoopState& state, const FrameAreas& areas) {
    return logs_query_cursor_position(*state.surfaces.logs, areas.editor);
}

void logs_key(RunLoopState& state, const tui::KeyEvent& key) {
    remember(state);
    // The list rows when the screen covers the terminal above its last row.
    const std::size_t page = std::max<int>(int{state.screen_size.rows} - 5, 1);
    logs_screen_handle_key(key, state.mode, state.surfaces.logs, page, run_loop_clipboard(state), state.status_message);
    remember(state);
}

void refresh_logs_surface(RunLoopState& state) { refresh_logs_screen(*state.surfaces.logs, process_log_store()); }

void cancel_logs(RunLoopState& state) {
    state.surfaces.logs.reset();
    if (state.mode == Mode::Logs) state.mode = Mode::Normal;
}

}  // namespace nembra::app
