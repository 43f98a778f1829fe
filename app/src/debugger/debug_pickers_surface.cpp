/*
 * Connects two pickers, one for debug profiles and one for processes, to the editor's surfaces.
 * Each has its own optional state in SurfaceStates, and that state being present is what makes the
 * picker open. A key goes to the picker's handler together with the page size; when the handler
 * returns a choice, it is passed on to the debugger's command flow. The process picker also has a
 * worker, whose results are drained and whose spinner is advanced through two more entries of its
 * row.
 */
#include "app/src/debugger/debug_pickers_surface.hpp"

#include "app/src/debugger/debug_command_flow.hpp"
#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/debugger/process_picker.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"

namespace nembra::app {
namespace {

// The cursor sits just after the prompt and the typed text, on the top line: the query "abc" gives
// column 3 + 3 = 6.
tui::CursorRequest query_cursor(std::string_view query) {
    return tui::CursorPosition{text_width(" > " + std::string(query)), 0};
}

}  // namespace

namespace {

bool debug_profile_picker_open(const SurfaceStates& surfaces) { return surfaces.debug_profiles.has_value(); }

// Needs an open picker, as do the cursor function and its process counterparts: they dereference
// the state without asking.
void draw_debug_profile_picker_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                                       const FrameAreas& areas) {
    render_debug_profile_picker(frame, areas.screen, *surfaces.debug_profiles, editor.theme);
}

tui::CursorRequest debug_profile_picker_cursor(const SurfaceStates& surfaces, const FrameAreas&) {
    return query_cursor(surfaces.debug_profiles->picker.query());
}

void debug_profile_picker_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                              ServiceState& services, const tui::KeyEvent& key) {
    // The page is the number of list rows that fit the screen now, so paging follows a resize.
    const std::size_t page = list_panel_rows(frame_areas(editor.screen_size).screen);
    // The handler gets the optional itself and empties it on Enter or Esc. By the time the choice
    // is carried out the picker is gone, which works because the choice owns a copy of the profile
    // name.
    if (auto chosen = handle_debug_profile_picker_key(key, editor.mode, surfaces.debug_profiles, page))
        carry_out_chosen_debug_profile(surfaces, editor, questions, services, *chosen);
}

void cancel_debug_profile_picker(SurfaceStates& surfaces, EditorState& editor) {
    close_surface_state(surfaces.debug_profiles, editor, Mode::Profiles);
}

bool process_picker_open(const SurfaceStates& surfaces) { return surfaces.processes.has_value(); }

void draw_process_picker_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                                 const FrameAreas& areas) {
    render_process_picker(frame, areas.screen, *surfaces.processes, editor.theme);
}

tui::CursorRequest process_picker_cursor(const SurfaceStates& surfaces, const FrameAreas&) {
    return query_cursor(surfaces.processes->picker.query());
}

void process_picker_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                        const tui::KeyEvent& key) {
    // Unlike the profile picker, the row count goes through process_picker_page before it serves
    // as the page.
    const std::size_t page = process_picker_page(list_panel_rows(frame_areas(editor.screen_size).screen));
    if (auto pick = handle_process_picker_key(key, editor.mode, surfaces.processes, page))
        carry_out_process_pick(editor, questions, services, *pick);
}

void drain_process_picker(SurfaceStates& surfaces) { drain_process_list_results(*surfaces.processes); }

void tick_process_picker(SurfaceStates& surfaces) { core::advance_spinner(surfaces.processes->status); }

void cancel_process_picker(SurfaceStates& surfaces, EditorState& editor) {
    // The worker is reached through the picker's state, so the job has to be cancelled before that
    // state is closed. The check lets this run with no picker open.
    if (surfaces.processes) core::cancel_job(surfaces.processes->worker);
    close_surface_state(surfaces.processes, editor, Mode::Processes);
}

}  // namespace

// The two null entries are those the process picker fills with drain and tick; the profile list is
// complete when the picker opens, so there is nothing to collect.
constexpr SurfaceRow kDebugProfilePickerSurface{
    SurfaceId::DebugProfilePicker,
    "debug profile picker",
    Mode::Profiles,
    SurfaceLayer::Overlay,
    9,
    true,
    with_parts<debug_profile_picker_open>,
    with_parts<draw_debug_profile_picker_surface>,
    with_parts<debug_profile_picker_cursor>,
    with_parts<debug_profile_picker_key>,
    nullptr,
    nullptr,
    with_parts<cancel_debug_profile_picker>,
};

// Drain and tick are set here because the process list comes from a worker while the picker is
// already open.
constexpr SurfaceRow kProcessPickerSurface{
    SurfaceId::ProcessPicker,
    "process picker",
    Mode::Processes,
    SurfaceLayer::Overlay,
    10,
    true,
    with_parts<process_picker_open>,
    with_parts<draw_process_picker_surface>,
    with_parts<process_picker_cursor>,
    with_parts<process_picker_key>,
    with_parts<drain_process_picker>,
    with_parts<tick_process_picker>,
    with_parts<cancel_process_picker>,
};

}  // namespace nembra::app
