/*
 * Adapts the two debugger pickers to the run loop, forwarding drawing, cursor and key calls to the
 * picker held in the surfaces. When a key produces an answer, it is passed straight on to the
 * debugger's command flow. The process picker also has a worker, whose results are drained, and a
 * spinner that is advanced on ticks. The draw, cursor, drain and tick functions dereference the
 * optional state unchecked, so the picker must be open when they run.
 */
#include "app/src/picker/debug_pickers_surface.hpp"

#include "app/src/debugger/debug_command_flow.hpp"
#include "app/src/picker/picker_panel.hpp"

namespace nembra::app {
namespace {

tui::CursorRequest query_cursor(std::string_view query) {
    // The prompt takes three columns on the top row, so the query `abc` puts the cursor in column
    // 6.
    return tui::CursorPosition{tui::grapheme_count(" > " + std::string(query)), 0};
}

}  // namespace

bool debug_profile_picker_open(const RunLoopState& state) { return state.surfaces.debug_profiles.has_value(); }

void draw_debug_profile_picker_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas) {
    render_debug_profile_picker(frame, areas.screen, *state.surfaces.debug_profiles, state.theme);
}

tui::CursorRequest debug_profile_picker_cursor(const RunLoopState& state, const FrameAreas&) {
    return query_cursor(state.surfaces.debug_profiles->picker.query());
}

void debug_profile_picker_key(RunLoopState& state, const tui::KeyEvent& key) {
    const std::size_t page = list_panel_rows(frame_areas(state.screen_size).screen);
    if (auto chosen = handle_debug_profile_picker_key(key, state.mode, state.surfaces.debug_profiles, page))
        carry_out_chosen_debug_profile(state, *chosen);
}

void cancel_debug_profile_picker(RunLoopState& state) {
    state.surfaces.debug_profiles.reset();
    // The mode changes only if it is still the picker's own, so cancelling does not override a
    // later switch.
    if (state.mode == Mode::Profiles) state.mode = Mode::Normal;
}

bool process_picker_open(const RunLoopState& state) { return state.surfaces.processes.has_value(); }

void draw_process_picker_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas) {
    render_process_picker(frame, areas.screen, *state.surfaces.processes, state.theme);
}

tui::CursorRequest process_picker_cursor(const RunLoopState& state, const FrameAreas&) {
    return query_cursor(state.surfaces.processes->picker.query());
}

void process_picker_key(RunLoopState& state, const tui::KeyEvent& key) {
    const std::size_t page = process_picker_page(list_panel_rows(frame_areas(state.screen_size).screen));
    if (auto pick = handle_process_picker_key(key, state.mode, state.surfaces.processes, page))
        carry_out_process_pick(state, *pick);
}

void drain_process_picker(RunLoopState& state) { drain_process_list_results(*state.surfaces.processes); }

void tick_process_picker(RunLoopState& state) { core::advance_spinner(state.surfaces.processes->status); }

void cancel_process_picker(RunLoopState& state) {
    // The worker is cancelled first, since its handle goes away with the picker state.
    if (state.surfaces.processes) core::cancel_job(state.surfaces.processes->worker);
    state.surfaces.processes.reset();
    if (state.mode == Mode::Processes) state.mode = Mode::Normal;
}

}  // namespace nembra::app
