/*
 * Plugs the log list into the run loop as a row of callbacks, and carries its query and filter
 * from one opening to the next. Opening builds the screen from that memory and switches the mode;
 * each key is then handled with the memory updated on both sides of it. The surface is open
 * exactly while the optional in `surfaces.logs` holds a screen. The drawing, cursor and refresh
 * callbacks dereference it unchecked, so they may run only then.
 */
#include "app/src/logs/logs_surface.hpp"

#include "app/src/editor/command_services.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/logs/logs_screen.hpp"

namespace nembra::app {
namespace {

void remember(SurfaceStates& surfaces) {
    // With no screen open the memory keeps its last values, so the call after a closing key
    // changes nothing.
    if (!surfaces.logs) return;
    surfaces.logs_memory->query = surfaces.logs->picker.query();
    surfaces.logs_memory->filter = surfaces.logs->filter;
}

}  // namespace

void open_logs_surface(SurfaceStates& surfaces, EditorState& editor) {
    const LogsMemory& memory = surfaces.logs_memory;
    surfaces.logs = open_logs_screen(process_log_store(), memory.query, memory.filter);
    editor.mode = Mode::Logs;
}

namespace {

bool logs_open(const SurfaceStates& surfaces) { return surfaces.logs.has_value(); }

void draw_logs_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                       const FrameAreas& areas) {
    render_logs_screen(frame, areas.editor, *surfaces.logs, editor.theme);
}

tui::CursorRequest logs_cursor(const SurfaceStates& surfaces, const FrameAreas& areas) {
    return logs_query_cursor_position(*surfaces.logs, areas.editor);
}

void logs_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
              const tui::KeyEvent& key) {
    // Saved before the key as well, because q or Esc may empty `surfaces.logs` and leave nothing
    // to read afterwards.
    remember(surfaces);
    // The list rows when the screen covers the terminal above its last row.
    const std::size_t page = std::max<int>(int{editor.screen_size.rows} - 5, 1);
    logs_screen_handle_key(key, editor.mode, surfaces.logs, page, run_loop_clipboard(services),
                           questions.status_message);
    remember(surfaces);
}

void refresh_logs_surface(SurfaceStates& surfaces) { refresh_logs_screen(*surfaces.logs, process_log_store()); }

void cancel_logs(SurfaceStates& surfaces, EditorState& editor) {
    close_surface_state(surfaces.logs, editor, Mode::Logs);
}

}  // namespace

constexpr SurfaceRow kLogsSurface{
    SurfaceId::Logs,
    "logs",
    Mode::Logs,
    SurfaceLayer::StatusView,
    2,
    true,
    with_parts<logs_open>,
    with_parts<draw_logs_surface>,
    with_parts<logs_cursor>,
    with_parts<logs_key>,
    with_parts<refresh_logs_surface>,
    nullptr,
    with_parts<cancel_logs>,
};

}  // namespace nembra::app
