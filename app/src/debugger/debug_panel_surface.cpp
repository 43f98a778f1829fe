/*
 * Connects the debug panel to the editor's surfaces: it opens and closes the panel's state, draws
 * it and turns the outcome of each key into an effect on the editor. A key first has the selection
 * clamped, then goes to handle_debug_panel_key, whose outcome closes the panel, opens a source
 * file, sets the status message or needs nothing more. Drawing and keys both need a debugger;
 * without one, nothing is drawn and the next key closes the panel.
 */
#include "app/src/debugger/debug_panel_surface.hpp"

#include "app/src/debugger/debug_panel.hpp"
#include "app/src/debugger/debug_panel_render.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using namespace debug_panel_outcome;

// Key handlers get no FrameAreas, so the height that clamping and paging need is worked out again
// from the screen size.
std::uint16_t panel_height(const EditorState& editor) { return frame_areas(editor.screen_size).screen.height; }

}  // namespace

void open_debug_panel(SurfaceStates& surfaces, EditorState& editor) {
    // Replaces the state of a panel that is already open, so its tab and rows start over.
    surfaces.debug_panel.emplace();
    editor.mode = Mode::Debug;
}

namespace {

bool debug_panel_open(const SurfaceStates& surfaces) { return surfaces.debug_panel.has_value(); }

// Needs an open panel, since the state is dereferenced here; debug_panel_open tells whether there
// is one.
void draw_debug_panel_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                              const ServiceState& services, const FrameAreas& areas) {
    if (services.debugger)
        render_debug_panel(frame, areas.screen, *surfaces.debug_panel, *services.debugger, editor.theme);
}

tui::CursorRequest debug_panel_cursor(const FrameAreas&) { return std::nullopt; }

void close_debug_panel(SurfaceStates& surfaces, EditorState& editor) {
    close_surface_state(surfaces.debug_panel, editor, Mode::Debug);
}

void debug_panel_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                     const tui::KeyEvent& key) {
    DebugPanelState* panel = surfaces.debug_panel ? &*surfaces.debug_panel : nullptr;
    // A missing debugger is treated like a missing panel: both end in Leave below.
    if (!services.debugger) panel = nullptr;
    const std::uint16_t height = panel_height(editor);
    // The rows drawn last may have shrunk since the panel's last key: move from what was shown.
    if (panel) clamp_debug_panel_selection(*panel, *services.debugger, height);
    DebugPanelKeyOutcome outcome = panel ? handle_debug_panel_key(panel, key, *services.debugger, height)
                                         : DebugPanelKeyOutcome{Leave{}};
    if (std::holds_alternative<Leave>(outcome)) {
        close_debug_panel(surfaces, editor);
    } else if (auto* source = std::get_if<OpenSource>(&outcome)) {
        // The path survives the close because source points into the local outcome, not into the
        // panel. If opening then fails, the panel stays closed and the error goes to the status
        // message.
        close_debug_panel(surfaces, editor);
        if (auto opened = open_file_in_window(editor, services, source->path, WindowPlacement::Focused,
                                              AtLine{source->line + 1});
            !opened)
            questions.status_message =
                "E: could not open debug source " + platform::path_text(source->path) + ": " + opened.error().text();
    } else if (auto* message = std::get_if<Message>(&outcome)) {
        questions.status_message = std::move(message->text);
    }
}

}  // namespace

// The extern declaration in the header gives this constexpr object external linkage; without it
// the name would be local to this file.
constexpr SurfaceRow kDebugPanelSurface{
    SurfaceId::DebugPanel,
    "debug panel",
    Mode::Debug,
    SurfaceLayer::MainView,
    1,
    true,
    with_parts<debug_panel_open>,
    with_parts<draw_debug_panel_surface>,
    with_parts<debug_panel_cursor>,
    with_parts<debug_panel_key>,
    nullptr,
    nullptr,
    with_parts<close_debug_panel>,
};

}  // namespace nembra::app
