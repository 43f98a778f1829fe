/*
 * Ties live grep to the run loop through the table row at the end, whose handlers the loop calls
 * to draw, place the cursor, pass keys, drain, tick, cancel and resize. The handlers share the
 * optional search in SurfaceStates, the memory that outlives it and the editor's mode, which is
 * Grep while the surface is up. Opening seeds a new search from the memory, and each key writes
 * the pattern and options back to it. Closing by key resets the search and returns to Normal mode
 * before a chosen match is opened.
 */
#include "app/src/picker/live_grep_surface.hpp"

#include <fmt/format.h>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/picker/live_grep.hpp"
#include "app/src/picker/live_grep_state.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/pane_split.hpp"
#include "app/src/view/preview_highlights.hpp"
#include "core/src/buffer_list.hpp"
#include "core/src/layout.hpp"
#include "core/src/picker/file_search.hpp"

namespace nembra::app {
namespace {

// The current file is filled in only outside a workspace and when the focused window shows a
// buffer. Otherwise it stays unset and the launch directory is what the search root is chosen
// from.
std::filesystem::path search_root(const EditorState& editor, const ServiceState& services) {
    core::FilePickerContext context;
    context.launch_directory = core::normalized_buffer_path(services.root);
    const bool in_workspace = std::holds_alternative<std::string>(editor.scope_key);
    if (const core::Buffer* buffer = buffer_shown(editor, focused_window(editor)); !in_workspace && buffer)
        context.current_file = buffer->path;
    return core::file_picker_search_root(core::FilePickerScope::CurrentFileDirectory, context,
                                         [](const std::filesystem::path&) { return std::nullopt; });
}

// Kept before every key so that an exit at any moment saves what the user last saw.
void remember(SurfaceStates& surfaces) {
    // Needs an open search, as the optional is dereferenced unchecked. The preview split is left
    // out here because resize_live_grep_preview stores it itself.
    const LiveGrep& grep = *surfaces.live_grep;
    surfaces.grep_memory->query = grep.picker.query();
    surfaces.grep_memory->options = grep.options;
}

}  // namespace

void open_live_grep_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services) {
    const GrepMemory& memory = surfaces.grep_memory;
    // The running search is cancelled while its object still exists; the assignment below replaces
    // it.
    if (surfaces.live_grep) close_live_grep(*surfaces.live_grep);
    surfaces.live_grep = new_live_grep(search_root(editor, services), memory.options);
    surfaces.live_grep->preview_split = memory.preview_split;
    // With no remembered pattern there is nothing to look for, so the surface opens idle with an
    // empty list.
    if (!memory.query.empty()) restart_live_grep(*surfaces.live_grep, memory.query);
    editor.mode = Mode::Grep;
}

// Does nothing when no search is open, so a repeated call is harmless. The search has to be
// cancelled first, since the next step takes its state away.
void cancel_live_grep(SurfaceStates& surfaces, EditorState& editor) {
    if (!surfaces.live_grep) return;
    close_live_grep(*surfaces.live_grep);
    close_surface_state(surfaces.live_grep, editor, Mode::Grep);
}

namespace {

bool live_grep_open(const SurfaceStates& surfaces) { return surfaces.live_grep.has_value(); }

void draw_live_grep_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                            const FrameAreas& areas) {
    render_live_grep(frame, areas.screen, *surfaces.live_grep, editor.theme, editor.settings.tab_width);
}

// The prompt takes three columns, so the query "foo" puts the cursor at column 6. A longer query
// holds it on the last column of the screen, and a zero-width screen gives column 0.
tui::CursorRequest live_grep_cursor(const SurfaceStates& surfaces, const FrameAreas& areas) {
    const std::string text = " > " + surfaces.live_grep->picker.query();
    return tui::CursorPosition{std::min<std::uint16_t>(text_width(text), sat_sub_u16(areas.screen.width, 1)),
                               areas.screen.y};
}

void live_grep_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                   const ServiceState& services, const tui::KeyEvent& key) {
    // Grep mode without a search would leave keys with nothing to act on, so the mode falls back
    // to Normal and this key is dropped.
    if (!surfaces.live_grep) {
        editor.mode = Mode::Normal;
        return;
    }
    remember(surfaces);
    const FrameAreas areas = frame_areas(editor.screen_size);
    LiveGrepKeyResult result = handle_live_grep_key(*surfaces.live_grep, key, live_grep_page(areas.screen));
    // While the surface stays open, the memory is written again because the key may have changed
    // the pattern or an option. After Enter or Esc the copy taken before the key stands.
    if (!result.closed) {
        remember(surfaces);
        return;
    }
    // The key handler has already cancelled the search, so the state can simply be dropped. The
    // target lives in the result, not in the search, and is still valid below.
    surfaces.live_grep.reset();
    editor.mode = Mode::Normal;
    if (!result.open) return;
    auto opened = open_file_in_window(editor, services, result.open->path, WindowPlacement::Focused,
                                      AtLine{result.open->line});
    // Live grep is already closed at this point, so a failed open is told on the status line and
    // the user is back in the windows.
    if (!opened)
        questions.status_message =
            fmt::format("E: could not open {}: {}", result.open->path.string(), opened.error().text());
}

void drain_live_grep(SurfaceStates& surfaces) {
    LiveGrep& grep = *surfaces.live_grep;
    // Results are appended first so that the preview is chosen from the list as it now stands; the
    // first match to arrive can get its preview in the same turn.
    drain_live_grep_results(grep);
    refresh_picker_preview(grep, preview_highlight_for_path);
}

void tick_live_grep(SurfaceStates& surfaces) { core::advance_spinner(surfaces.live_grep->status); }

bool resize_live_grep_preview(SurfaceStates& surfaces, const EditorState& editor, core::Direction direction) {
    if (!surfaces.live_grep) return false;
    if (!adjust_grep_preview_split(*surfaces.live_grep, frame_areas(editor.screen_size).screen, direction))
        return false;
    // The remembered ratio takes its own step, only after the visible split has moved. Without
    // this the next opening would start from the old split.
    std::uint16_t& stored = surfaces.grep_memory->preview_split;
    stored = step_preview_ratio(stored, direction);
    return true;
}

}  // namespace

// The entries are matched to SurfaceRow by position. The header's extern declaration is what gives
// this constexpr object external linkage; without that include it would be private to this source.
constexpr SurfaceRow kLiveGrepSurface{
    SurfaceId::LiveGrep,
    "live grep",
    Mode::Grep,
    SurfaceLayer::MainView,
    6,
    true,
    with_parts<live_grep_open>,
    with_parts<draw_live_grep_surface>,
    with_parts<live_grep_cursor>,
    with_parts<live_grep_key>,
    with_parts<drain_live_grep>,
    with_parts<tick_live_grep>,
    with_parts<cancel_live_grep>,
    with_parts<resize_live_grep_preview>,
};

}  // namespace nembra::app
