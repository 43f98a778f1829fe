/*
 * Connects the diagnostics picker to the editor's shared state through a table row of handlers.
 * Opening collects the entries and switches the mode; after that, keys go to the picker and a
 * resulting jump is turned into a buffer shown in the focused window. The query and the split
 * ratio are kept in the surface states outside the picker, so both outlast its closing.
 */
#include "app/src/diagnostics/diagnostics_surface.hpp"

#include "app/src/diagnostics/diagnostics_picker.hpp"
#include "app/src/editor/diagnostics_split.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/pane_split.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/motion.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

void open_diagnostics_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services) {
    // Without a language server service the manager is null and the entries are empty, but the
    // picker still opens. It starts with the query left from the previous time.
    std::vector<DiagnosticEntry> entries =
        collect_diagnostic_entries(editor.buffers, services.lsp ? &services.lsp->manager() : nullptr);
    surfaces.diagnostics = new_diagnostics_picker(std::move(entries), surfaces.diagnostics_query);
    editor.mode = Mode::Diagnostics;
}

namespace {

bool diagnostics_surface_open(const SurfaceStates& surfaces) { return surfaces.diagnostics.has_value(); }

// Dereferences the picker unchecked, as the cursor handler does, so both may run only while the
// surface is open.
void draw_diagnostics_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                              const FrameAreas& areas) {
    render_diagnostics_picker(frame, areas.screen, *surfaces.diagnostics, editor.theme, surfaces.diagnostics_split);
}

tui::CursorRequest diagnostics_surface_cursor(const SurfaceStates& surfaces, const FrameAreas& areas) {
    const core::Rect list = diagnostics_picker_list_area(areas.screen, surfaces.diagnostics_split);
    if (list.width == 0 || list.height == 0) return std::nullopt;
    const std::uint16_t shown = text_width("> " + surfaces.diagnostics->query());
    // Places the cursor after the prompt and query: with the list at column 1 and the query "err"
    // that is 1 + 5 = 6. On a screen 80 wide it stops at 79.
    return tui::CursorPosition{std::min<std::uint16_t>(sat_add_u16(list.x, shown), sat_sub_u16(areas.screen.width, 1)),
                               list.y};
}

void diagnostics_surface_key(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                             const tui::KeyEvent& key) {
    std::optional<DiagnosticsPicker>& picker = surfaces.diagnostics;
    // Saved before the key, since Enter and Esc destroy the picker, and again afterwards if it is
    // still open, to catch an edit: typing "r" after "er" stores "er", then "err".
    if (picker) surfaces.diagnostics_query = picker->query();
    const std::size_t page = picker_page_rows(frame_areas(editor.screen_size).screen);
    const std::optional<DiagnosticJump> jump = handle_diagnostics_picker_key(picker, key, editor.mode, page);
    if (picker) surfaces.diagnostics_query = picker->query();
    // Looked up by id because indexes can shift while the list is open; if the buffer is gone, the
    // picker closes without a jump.
    const auto index = jump ? core::buffer_index_for_id(editor.buffers, jump->buffer_id) : std::nullopt;
    if (index) show_buffer_in_window(editor, services, *index, WindowPlacement::Focused, AtByte{jump->target});
}

void cancel_diagnostics_surface(SurfaceStates& surfaces, EditorState& editor) {
    close_surface_state(surfaces.diagnostics, editor, Mode::Diagnostics);
}

}  // namespace

// A constexpr object would normally be local to its source file; the extern declaration in the
// header gives it external linkage.
constexpr SurfaceRow kDiagnosticsSurface{
    SurfaceId::Diagnostics,
    "diagnostics",
    Mode::Diagnostics,
    SurfaceLayer::Overlay,
    6,
    true,
    with_parts<diagnostics_surface_open>,
    with_parts<draw_diagnostics_surface>,
    with_parts<diagnostics_surface_cursor>,
    with_parts<diagnostics_surface_key>,
    nullptr,
    nullptr,
    with_parts<cancel_diagnostics_surface>,
    with_parts<resize_diagnostics_split>,
};

bool resize_diagnostics_split(SurfaceStates& surfaces, const EditorState& editor, core::Direction direction) {
    const core::Rect inner = picker_panel_inner_area(frame_areas(editor.screen_size).screen);
    if (inner.width < 60) return false;
    return adjust_preview_split_ratio(surfaces.diagnostics_split, direction, inner, 24, 20);
}

}  // namespace nembra::app
