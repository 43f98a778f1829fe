/*
 * Connects the Commander to the explorer's tab table as a set of free functions, gathered in one
 * constant at the end. Drawing, cursor and key handling are passed on to the Commander's own
 * functions, and this code acts on what they answer. A key may yield a request to open a file,
 * which changes the editor and closes the explorer, or a request to move to a terminal pane.
 * Failures of either end up in the status message, which the drawing code paints over the footer.
 */
#include "app/src/explorer/commander_tab.hpp"

#include <fmt/format.h>

#include "app/src/editor/companion_panes.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/loop_requests.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/explorer/commander_dialogs.hpp"
#include "app/src/explorer/commander_keys.hpp"
#include "app/src/explorer/commander_render.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/view/draw.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// Replace leaves the switch and shares the final return, so a value outside the listed ones also
// lands in the focused window.
WindowPlacement window_placement(OpenPlacement placement) {
    switch (placement) {
        case OpenPlacement::HorizontalSplit: return WindowPlacement::SplitHorizontal;
        case OpenPlacement::VerticalSplit: return WindowPlacement::SplitVertical;
        case OpenPlacement::Replace: break;
    }
    return WindowPlacement::Focused;
}

void open_file(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, const ServiceState& services,
               const commander_result::Open& open) {
    // The explorer is closed and the mode reset only after the open succeeded. On failure the
    // Commander stays as it was, with the reason in the status message.
    auto opened = open_file_in_window(editor, services, open.path, window_placement(open.placement));
    if (!opened) {
        questions.status_message =
            fmt::format("E: could not open {}: {}", open.path.string(), opened.error().text());
        return;
    }
    close_explorer(surfaces);
    editor.mode = Mode::Normal;
}

void navigate_terminal(QuestionQueue& questions, const ServiceState& services, bool right) {
    // A companion set in the services takes precedence over the terminal's own panes.
    CompanionPanes& panes = services.companion_panes ? *services.companion_panes : terminal_companion_panes();
    auto sent = panes.navigate(right ? core::Direction::Right : core::Direction::Left);
    if (sent) return;
    const std::string text = "terminal pane navigation failed: " + sent.error().text();
    log_message(LogLevel::Error, "terminal", text);
    questions.status_message = "E: " + text;
}

}  // namespace

namespace {

bool commander_tab_idle(const ExplorerState& state) { return commander_idle(state); }
bool commander_tab_dialog_shown(const ExplorerState& state) { return commander_dialog_shown(state); }

void draw_commander_tab(tui::Frame& frame, Rect area, const ExplorerState& explorer, const EditorState& editor,
                        const QuestionQueue& questions) {
    render_explorer_surface(frame, area, explorer, editor.theme, tab_width_of(editor));
    // The message replaces the footer only while the Commander is idle, so it cannot cover a
    // prompt being typed. An area under two rows is left as drawn.
    if (!questions.status_message || !commander_idle(explorer) || area.height < 2) return;
    // Last row of the area: with y 1 and height 24 this is row 24.
    const auto row = static_cast<std::uint16_t>(area.y + area.height - 1);
    // Blanks the key hints first, since a short message would leave their tail visible.
    fill_rect(frame, Rect{area.x, row, area.width, 1}, tui::Style{});
    draw_text(frame, area.x, row, sat_add_u16(area.x, area.width), *questions.status_message, tui::Style{});
}

tui::CursorRequest commander_tab_cursor(const ExplorerState& state, Rect area) {
    // Without an input text there is no cursor to place.
    const std::optional<std::string> input = commander_input_text(state);
    if (!input) return std::nullopt;
    return commander_cursor_position(state, area, *input);
}

void commander_tab_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                       const ServiceState& services, const tui::KeyEvent& key) {
    // The explorer is dereferenced unchecked, so the caller must have one open. Answers other than
    // the two below need nothing more here.
    CommanderKeyResult result = commander_handle_key(*surfaces.explorer, key);
    if (const auto* open = std::get_if<commander_result::Open>(&result)) {
        const commander_result::Open request = *open;
        open_file(surfaces, editor, questions, services, request);
    } else if (const auto* pane = std::get_if<commander_result::NavigateTerminalPane>(&result)) {
        navigate_terminal(questions, services, pane->right);
    }
}

ExplorerTabClick commander_tab_mouse(ExplorerState& explorer, Rect area, const tui::MouseEvent& event) {
    if (event.kind == tui::MouseEventKind::Down && event.button == tui::MouseButton::Left) {
        // A click on a dialog's hint or a footer hint is that key typed.
        std::optional<tui::KeyEvent> key;
        // The dialog's hints are tried before the footer's. A hit is handed back as a key for the
        // caller to process; nothing is executed here.
        if (auto dialog = build_commander_dialog(explorer)) key = dialog_hint_key_at(area, *dialog, event.column, event.row);
        if (!key) key = commander_hint_at_click(area, explorer, event.column, event.row);
        if (key) return {true, key};
    }
    // Other events, and left presses that hit no hint, go to the area's mouse handler, whose
    // answer says whether the event was consumed.
    return {commander_handle_mouse(explorer, area, event), std::nullopt};
}

void leave_commander_tab(ExplorerState& state) { reset_commander_modal(state); }

}  // namespace

// The entries are positional and must follow the field order of ExplorerTab. The extern
// declaration in the header gives this constant external linkage, which constexpr alone would not.
constexpr ExplorerTab kCommanderTab{
    ExplorerSurface::Commander,
    " Commander ",
    " Cmd ",
    "Cmd",
    "Commander",
    &Theme::active_tab_background,
    &Theme::active_tab_foreground,
    commander_tab_idle,
    commander_tab_dialog_shown,
    draw_commander_tab,
    commander_tab_cursor,
    with_parts<commander_tab_key>,
    commander_tab_mouse,
    nullptr,
    leave_commander_tab,
};

}  // namespace nembra::app
