/*
 * Ties the file picker to the editor: opens it with its remembered query, passes it keys and
 * frames, and carries out what was chosen. An opening gathers the context, closes any earlier
 * search and stores a fresh state in `surfaces.file_picker`, whose presence is what counts as
 * open. Each key first saves the query, then goes to the picker; a closing key drops the state
 * before its answer reaches the editor. What has to survive a closing lives in
 * `surfaces.file_picker_memory`.
 */
#include "app/src/picker/file_picker_surface.hpp"

#include <fmt/format.h>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/picker/file_picker.hpp"
#include "app/src/picker/file_picker_state.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_list.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/git/repository.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {
namespace {

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const core::RepositoryRootLookup& repository_root_lookup() {
    static const core::RepositoryRootLookup lookup = [](const std::filesystem::path& directory) {
        return core::find_git_worktree_root(directory);
    };
    return lookup;
}

// Needs an open picker, as it reads its state unchecked. The slot depends on how the picker was
// opened, not on the current scope: tabbing away from the buffers still writes to `buffer_query`.
std::string& query_slot(SurfaceStates& surfaces) {
    FilePickerMemory& memory = surfaces.file_picker_memory;
    return surfaces.file_picker->on_open_buffers ? memory.buffer_query : memory.file_query;
}

// The chosen file or buffer goes into the focused window, which keeps its id.
void carry_out(EditorState& editor, QuestionQueue& questions, const ServiceState& services,
               const FilePickerAnswer& answer) {
    if (const auto* open = std::get_if<OpenPathAnswer>(&answer)) {
        if (auto opened = open_file_in_window(editor, services, open->path); !opened)
            questions.status_message =
                fmt::format("E: could not open {}: {}", open->path.string(), opened.error().text());
    } else if (const auto* buffer = std::get_if<SwitchBufferAnswer>(&answer)) {
        // An id that is no longer in the buffer list is passed over without a message.
        if (auto index = core::buffer_index_for_id(editor.buffers, buffer->buffer_id))
            show_buffer_in_window(editor, services, *index, WindowPlacement::Focused);
    }
}

}  // namespace

void open_file_picker_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                              FilePickerOpening opening) {
    FilePickerMemory& memory = surfaces.file_picker_memory;
    core::FilePickerScope scope = memory.scope;
    // The two special openings override the remembered scope for this opening without writing it
    // to the memory here.
    if (opening == FilePickerOpening::RecentFiles) scope = core::FilePickerScope::RecentFiles;
    if (opening == FilePickerOpening::OpenBuffers) scope = core::FilePickerScope::OpenBuffers;

    core::FilePickerContext context;
    context.launch_directory = core::normalized_buffer_path(services.root);
    // With no buffer in the focused window, `current_file` keeps its default.
    if (const core::Buffer* buffer = buffer_shown(editor, focused_window(editor))) context.current_file = buffer->path;
    const std::vector<std::size_t> in_scope =
        buffers_in_scope(editor.buffers, editor.buffer_scopes, editor.scope_key);
    std::vector<core::FileEntry> open_buffers = core::open_buffer_file_entries(in_scope, editor.buffers);

    // The earlier search is closed explicitly before the assignment below replaces its state.
    if (surfaces.file_picker) core::close_file_search(surfaces.file_picker->search);
    // Worked out in its own statement because the call below moves `context` away, and the order
    // in which call arguments are evaluated is not fixed.
    std::filesystem::path root = core::file_picker_search_root(scope, context, repository_root_lookup());
    surfaces.file_picker = FilePickerSurface{
        core::open_file_picker(memory.show_ignored, scope, std::move(context), editor.recent_files,
                               std::move(open_buffers), std::move(root)),
        opening == FilePickerOpening::OpenBuffers};
    // Has to follow the assignment: `query_slot` reads `on_open_buffers` from the new state.
    core::picker_set_query(surfaces.file_picker->search.picker, query_slot(surfaces));
    editor.mode = Mode::Files;
}

namespace {

// Tells the surface table whether the picker is there; the draw, cursor, drain and tick functions
// below dereference the state without a check of their own.
bool file_picker_open(const SurfaceStates& surfaces) { return surfaces.file_picker.has_value(); }

void draw_file_picker_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                              const FrameAreas& areas) {
    render_file_picker(frame, areas.screen, surfaces.file_picker->search, editor.theme);
}

// Measures the same " > " prefix and query, in columns rather than bytes: the query "ab" puts the
// cursor at column 5 of the top row.
tui::CursorRequest file_picker_cursor(const SurfaceStates& surfaces, const FrameAreas&) {
    const std::string text = " > " + surfaces.file_picker->search.picker.query();
    return tui::CursorPosition{text_width(text), 0};
}

void file_picker_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                     const ServiceState& services, const tui::KeyEvent& key) {
    // Files mode without a picker would leave keys with nowhere to go, so the mode falls back to
    // Normal.
    if (!surfaces.file_picker) {
        editor.mode = Mode::Normal;
        return;
    }
    FilePickerSurface& picker = *surfaces.file_picker;
    // Saved before the key is handled, since a closing key destroys the state that holds the
    // query. Enter and Esc don't edit it, so the slot then has the text as last typed.
    query_slot(surfaces) = picker.search.picker.query();
    const FrameAreas areas = frame_areas(editor.screen_size);
    FilePickerKeyResult result =
        handle_file_picker_key(key, picker.search, list_panel_rows(areas.screen), repository_root_lookup());
    if (result.closed) {
        // `picker` dangles from here on; `result` owns its answer and can still be used.
        surfaces.file_picker.reset();
        editor.mode = Mode::Normal;
    } else {
        surfaces.file_picker_memory->show_ignored = picker.search.show_ignored;
        surfaces.file_picker_memory->scope = picker.search.scope;
    }
    // Comes last, so the chosen file or buffer is shown with the picker already gone and the mode
    // settled.
    carry_out(editor, questions, services, result.answer);
}

void drain_file_picker(SurfaceStates& surfaces) { core::drain_file_search_results(surfaces.file_picker->search); }

void tick_file_picker(SurfaceStates& surfaces) { core::advance_spinner(surfaces.file_picker->search.status); }

}  // namespace

// The header declares this `extern`, which gives the constant external linkage; a `constexpr`
// variable would otherwise be local to its source file.
constexpr SurfaceRow kFilePickerSurface{
    SurfaceId::FilePicker,
    "file picker",
    Mode::Files,
    SurfaceLayer::Overlay,
    8,
    true,
    with_parts<file_picker_open>,
    with_parts<draw_file_picker_surface>,
    with_parts<file_picker_cursor>,
    with_parts<file_picker_key>,
    with_parts<drain_file_picker>,
    with_parts<tick_file_picker>,
    with_parts<cancel_file_picker>,
};

// Closes without an answer, so the focused window keeps what it shows; does nothing when no picker
// is open.
void cancel_file_picker(SurfaceStates& surfaces, EditorState& editor) {
    if (!surfaces.file_picker) return;
    core::close_file_search(surfaces.file_picker->search);
    close_surface_state(surfaces.file_picker, editor, Mode::Files);
}

}  // namespace nembra::app
