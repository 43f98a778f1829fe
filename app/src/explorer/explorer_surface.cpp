/*
 * Opens, closes, draws and updates the explorer as one surface of the editor, described to the run
 * loop by the row at the end. The three openings differ in the request they fill in and share
 * open_with, which builds the state from the remembered values. Closing writes those values and
 * the Git tab's snapshot back for the next opening. Keys are offered here before the shown tab
 * gets them. close_explorer leaves the editor's mode alone, so its callers set the mode
 * themselves.
 */
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/explorer/explorer_routing.hpp"

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/palette_opening.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/explorer/commander_operations.hpp"
#include "app/src/explorer/commander_preview.hpp"
#include "app/src/explorer/explorer_layout.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/explorer_opening.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/explorer_tabs.hpp"
#include "app/src/explorer/git_explorer_tab.hpp"
#include "app/src/explorer/git_tab.hpp"
#include "app/src/explorer/workspaces_explorer_tab.hpp"
#include "app/src/state/remembered_state.hpp"
#include "app/src/view/pane_split.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {
namespace {

void open_with(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
               const ExplorerOpening& opening) {
    // A second opening replaces the state: the old one is taken apart first.
    close_explorer(surfaces);
    // Must follow the close above, which refreshes the memory and the Git snapshot that are read
    // here.
    surfaces.explorer =
        open_explorer_surface(opening, surfaces.explorer_memory, std::move(surfaces.git_tab_snapshot));
    // Moving out of an optional leaves it engaged, so the used snapshot is cleared explicitly.
    surfaces.git_tab_snapshot.reset();
    // Set after open_explorer_surface has returned, so a tab's entry hook runs before this view
    // exists.
    surfaces.explorer->workspaces = open_workspaces_view(services.remembered->catalog, services.root);
    editor.mode = Mode::Explorer;
}

bool pane_job_running(const ExplorerState& explorer) {
    return explorer.left.size_job.has_value() || explorer.right.size_job.has_value();
}

// Esc counts with any modifiers, q only without.
bool closing_key(const tui::KeyEvent& key) {
    return key.code == tui::KeyCode::Esc ||
           (key.code == tui::KeyCode::Char && key.character == U'q' && key.modifiers == 0);
}

}  // namespace

void open_explorer_from_editor(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services) {
    ExplorerOpening opening;
    // A buffer without a path leaves current_file empty; the start directory is then the root and
    // no file is selected.
    if (const core::Buffer* buffer = buffer_shown(editor, focused_window(editor)); buffer && buffer->path)
        opening.current_file = buffer->path;
    opening.root = services.root;
    opening.start_directory = explorer_start_directory(opening.current_file, services.root);
    open_with(surfaces, editor, services, opening);
}

void open_explorer_at_start(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services) {
    ExplorerOpening opening;
    opening.root = services.root;
    opening.start_directory = services.start_directory;
    // Without this flag the focused pane would return to its saved directory; the other pane still
    // does.
    opening.show_start_directory = true;
    open_with(surfaces, editor, services, opening);
}

// Sets neither a current file nor show_start_directory, so panes with a saved directory reopen
// there; the root is used where none is saved, and as the fallback.
void open_explorer_on_root(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services) {
    ExplorerOpening opening;
    opening.root = services.root;
    opening.start_directory = services.root;
    open_with(surfaces, editor, services, opening);
}

void close_explorer(SurfaceStates& surfaces) {
    if (!surfaces.explorer) return;
    ExplorerState explorer = std::move(*surfaces.explorer);
    // The state is moved out and the optional emptied before the parts are taken down, so a
    // repeated call returns at once.
    surfaces.explorer.reset();
    if (explorer.git) surfaces.git_tab_snapshot = take_git_tab_snapshot(std::move(*explorer.git));
    explorer.git.reset();
    take_explorer_state(std::move(explorer), surfaces.explorer_memory);
}

// Returns true when the key is used up; false hands it to the shown tab. The order matters:
// palette, tab switch, closing, then the workspace key.
bool take_explorer_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, const ViewState& view,
                       ServiceState& services, const tui::KeyEvent& key) {
    if (!surfaces.explorer) {
        // With no explorer to show, a closing key leaves the mode and other keys are swallowed, so
        // the caller never looks for a tab.
        if (closing_key(key)) editor.mode = Mode::Normal;
        return true;
    }
    ExplorerState& explorer = *surfaces.explorer;
    // The shown tab decides whether it is idle. While it is not, Ctrl+P and the closing keys are
    // passed on, so that a q can be typed as text.
    const bool idle = shown_explorer_tab(explorer).idle(explorer);
    if (idle && key.code == tui::KeyCode::Char && key.character == U'p' && key.modifiers == tui::modifier::Control) {
        open_command_palette(surfaces, editor, PaletteContext::explorer_on(explorer.surface));
        return true;
    }
    if (explorer_surface_switch_key(explorer, key)) return true;
    // Esc on the Commander while a size is measured stops the measuring instead of closing.
    const bool stops_job = explorer.surface == ExplorerSurface::Commander && key.code == tui::KeyCode::Esc &&
                           key.modifiers == 0 && pane_job_running(explorer);
    if (!stops_job && idle && closing_key(key)) {
        close_explorer(surfaces);
        editor.mode = Mode::Normal;
        return true;
    }
    return commander_workspace_key(surfaces, editor, questions, view, services, key);
}

namespace {

// The drawing, cursor and upkeep functions below dereference the explorer unchecked and need this
// to be true.
bool explorer_open(const SurfaceStates& surfaces) { return surfaces.explorer.has_value(); }

void draw_explorer_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                           const QuestionQueue& questions, const FrameAreas& areas) {
    const Rect area = areas.screen;
    if (area.width == 0 || area.height == 0) return;
    const ExplorerState& explorer = *surfaces.explorer;
    render_explorer_tab_bar(frame, area, explorer, editor.theme);
    shown_explorer_tab(explorer).draw(frame, area, explorer, editor, questions);
}

tui::CursorRequest explorer_cursor(const SurfaceStates& surfaces, const EditorState& editor,
                                   const FrameAreas& areas) {
    // The palette opened from the explorer owns the cursor while it is open.
    if (editor.mode != Mode::Explorer) return std::nullopt;
    const ExplorerState& explorer = *surfaces.explorer;
    return shown_explorer_tab(explorer).cursor(explorer, areas.screen);
}

// Workers and operation events are polled whichever tab is shown, so their results arrive while
// the Commander is hidden. Scrolling is adjusted on the Commander only.
void explorer_upkeep_step(SurfaceStates& surfaces, const EditorState& editor, ServiceState& services) {
    ExplorerState& explorer = *surfaces.explorer;
    poll_explorer_workers(explorer);
    poll_fs_operation_events(explorer);
    if (explorer.git) keep_git_tab_current(*explorer.git, editor.buffers);
    keep_workspaces_view_current(surfaces, services);
    if (explorer.surface != ExplorerSurface::Commander) return;
    const Rect screen = frame_areas(editor.screen_size).screen;
    // The ratio moves only the columns, so any value gives the same height.
    const std::uint16_t list_height = explorer_preview_split_layout(screen, 500).first.height;
    // Keeps at least one visible row and stops the subtraction from wrapping: a screen 24 rows
    // high has 22 content rows, hence 19 list rows.
    if (list_height < 4) return;
    keep_pane_cursor_visible(explorer.left, list_height - 3u);
    keep_pane_cursor_visible(explorer.right, list_height - 3u);
}

void cancel_explorer(SurfaceStates& surfaces, EditorState& editor) {
    close_explorer(surfaces);
    // A mode set by something else, such as the palette over the explorer, is left in place.
    if (editor.mode == Mode::Explorer) editor.mode = Mode::Normal;
}

bool resize_explorer_preview(SurfaceStates& surfaces, const EditorState& editor, core::Direction direction) {
    if (!surfaces.explorer || surfaces.explorer->surface != ExplorerSurface::Commander) return false;
    const Rect screen = frame_areas(editor.screen_size).screen;
    // Changes the open explorer's ratio in place. When the drawn border would not move it refuses,
    // and the remembered ratio is not stepped either.
    if (!adjust_explorer_preview_split(surfaces.explorer->preview_ratio, screen, direction)) return false;
    std::uint16_t& stored = surfaces.explorer_memory->split_ratio;
    stored = step_preview_ratio(stored, direction);
    return true;
}

}  // namespace

// The initializers are positional and must follow the field order of SurfaceRow. Functions that
// take separate state parts are wrapped in with_parts; explorer_key and explorer_mouse take the
// whole run loop state and are entered directly.
constexpr SurfaceRow kExplorerSurface{
    SurfaceId::Explorer,
    "explorer",
    Mode::Explorer,
    SurfaceLayer::MainView,
    7,
    true,
    with_parts<explorer_open>,
    with_parts<draw_explorer_surface>,
    with_parts<explorer_cursor>,
    explorer_key,
    with_parts<explorer_upkeep_step>,
    nullptr,
    with_parts<cancel_explorer>,
    with_parts<resize_explorer_preview>,
    false,
    explorer_mouse,
};

}  // namespace nembra::app
