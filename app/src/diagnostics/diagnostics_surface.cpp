#include "app/src/diagnostics/diagnostics_surface.hpp"

#include "app/src/diagnostics/diagnostics_picker.hpp"
#include "app/src/picker/picker_panel.hpp"
#include "app/src/view/pane_split.hpp"
#include "core/src/motion.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

void open_diagnostics_surface(RunLoopState& state) {
    std::vector<DiagnosticEntry> entries =
        collect_diagnostic_entries(state.buffers, state.lsp ? &state.lsp->manager() : nullptr);
    state.surfaces.diagnostics = new_diagnostics_picker(std::move(entries), state.surfaces.diagnostics_query);
    state.mode = Mode::Diagnostics;
}

bool diagnostics_surface_open(const RunLoopState& state) { return state.surfaces.diagnostics.has_value(); }

void draw_diagnostics_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas) {
    render_diagnostics_picker(frame, areas.screen, *state.surfaces.diagnostics, state.theme,
                              state.surfaces.diagnostics_split);
}

tui::CursorRequest diagnostics_surface_cursor(const RunLoopState& state, const FrameAreas& areas) {
    const core::Rect list = diagnostics_picker_list_area(areas.screen, state.surfaces.diagnostics_split);
    if (list.width == 0 || list.height == 0) return std::nullopt;
    const std::uint16_t shown = tui::grapheme_count("> " + state.surfaces.diagnostics->query());
    return tui::CursorPosition{std::min<std::uint16_t>(sat_add_u16(list.x, shown), sat_sub_u16(areas.screen.width, 1)),
                               list.y};
}

void diagnostics_surface_key(RunLoopState& state, const tui::KeyEvent& key) {
    std::optional<DiagnosticsPicker>& picker = state.surfaces.diagnostics;
    if (picker) state.surfaces.diagnostics_query = picker->query();
    const std::size_t page = picker_page_rows(frame_areas(state.screen_size).screen);
    const std::optional<DiagnosticJump> jump = handle_diagnostics_picker_key(picker, key, state.mode, page);
    if (picker) state.surfaces.diagnostics_query = picker->query();
    if (!jump || jump->buffer_index >= state.buffers.size()) return;
    core::Window& window = focused_window(state);
    const core::Buffer& buffer = state.buffers[jump->buffer_index];
    if (window.buffer_index != jump->buffer_index) core::show_buffer_from_start(window, jump->buffer_index);
    core::place_cursor_normal(window.cursor, buffer, std::min(jump->target, buffer.len_bytes()));
}

void cancel_diagnostics_surface(RunLoopState& state) {
    state.surfaces.diagnostics.reset();
    if (state.mode == Mode::Diagnostics) state.mode = Mode::Normal;
}

bool resize_diagnostics_preview(RunLoopState& state, core::Direction direction) {
    const core::Rect inner = picker_panel_inner_area(frame_areas(state.screen_size).screen);
    if (inner.width < 60) return false;
    return adjust_preview_split_ratio(state.surfaces.diagnostics_split, direction, inner, 24, 20);
}

}  // namespace nembra::app
