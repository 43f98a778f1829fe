/*
 * Connects the outline pane and the breadcrumb header row to the editor. Symbols come from the
 * language server or the syntax outline cache; they feed the crumbs and are copied into the pane
 * when it opens. An open pane lives in surfaces.outline beside the mode to return to, and its keys
 * and clicks become results that move the cursor of the source window, which is looked up again
 * for each result. The header row must be decided before the pane is sized, because that step
 * shrinks the rectangle that sizing and drawing read.
 */
#include "app/src/outline/outline_surface.hpp"

#include "app/src/editor/command_line.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/jump.hpp"
#include "app/src/editor/mode_keys.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/outline/outline_state.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/view/draw.hpp"
#include "core/src/layout.hpp"
#include "core/src/layout_geometry.hpp"
#include "core/src/motion.hpp"
#include "core/src/outline_cache.hpp"

namespace nembra::app {
namespace {

namespace r = outline_result;

// The window the pane was opened from, while it still shows the same buffer at the same version.
core::Window* source_window(EditorState& editor, const OutlineView& view) {
    for (core::Window* window : core::layout_leaves(editor.layout)) {
        if (window->id != view.window_id || window->buffer_id != view.buffer_id) continue;
        const core::Buffer* buffer = buffer_shown(editor, *window);
        // The pane's offsets belong to the text as it was at opening, so a changed version rules
        // the window out even though its id and buffer still match.
        if (!buffer || buffer->version() != view.buffer_version) return nullptr;
        return window;
    }
    return nullptr;
}

// Undoes the previews. Restoring the cursor alone could leave the window scrolled to the last
// previewed symbol.
void restore_origin(core::Window& window, const OutlineView& view) {
    window.cursor = view.saved_cursor;
    core::restore_viewport(window, view.saved_viewport);
}

std::string no_outline_message(const core::DocumentOutlineStatus& status) {
    using P = core::DocumentOutlinePhase;
    // NotTracked leaves the switch and shares the final return, which also answers a phase value
    // outside the enumerators.
    switch (status.phase) {
        case P::Unsupported: return "LSP does not support document symbols";
        case P::Failed: return "Document outline unavailable: " + std::string(status.message);
        case P::Refreshing: return "Document outline is refreshing";
        case P::Current: return "Document has no outline symbols";
        case P::Starting: return "Document outline is waiting for LSP";
        case P::NotTracked: break;
    }
    return "No LSP document outline for this buffer";
}

// The focused leaf's rectangle over the editor area, and its text area below the header row.
std::optional<core::Rect> focused_leaf_rect(const EditorState& editor) {
    const FrameAreas areas = frame_areas(editor.screen_size);
    auto rects = core::layout_leaf_rects(editor.layout, areas.editor);
    // A focused index past the last leaf gives no rectangle, and the callers then do nothing.
    if (editor.focused_leaf >= rects.size()) return std::nullopt;
    return rects[editor.focused_leaf].second;
}

core::Rect below_header(core::Rect r) {
    // Height is unsigned 16-bit, so taking a row from 0 would wrap to 65535. A height of 1 becomes
    // 0.
    if (r.height == 0) return r;
    return core::Rect{r.x, sat_add_u16(r.y, 1), r.width, static_cast<std::uint16_t>(r.height - 1)};
}

void cancel_outline(SurfaceStates& surfaces, EditorState& editor) {
    if (!surfaces.outline) return;
    OutlineSurface outline = std::move(*surfaces.outline);
    surfaces.outline.reset();
    if (core::Window* window = source_window(editor, outline.view)) restore_origin(*window, outline.view);
    // The mode is put back even when the source window is gone or its text has changed; only the
    // cursor and viewport depend on finding it.
    editor.mode = outline.return_mode;
}

}  // namespace

// Without a server the result is a default status, so callers can read the phase with no null
// check of their own.
core::DocumentOutlineStatus outline_status(const ServiceState& services, const core::Buffer& buffer) {
    return services.lsp ? services.lsp->document_outline_status(buffer) : core::DocumentOutlineStatus{};
}

std::optional<core::ShownOutline> outline_items_of(const ViewState& view, const ServiceState& services,
                                                   const core::Buffer& buffer) {
    // The server's symbols when they are current, or refreshing with some kept; else the syntax
    // outline's.
    const core::DocumentOutlineStatus status = outline_status(services, buffer);
    core::ShownOutline server;
    // In the other phases the server's list stays empty, whatever symbols the status carries, and
    // the choice falls to the cache.
    if (status.phase == core::DocumentOutlinePhase::Current || status.phase == core::DocumentOutlinePhase::Refreshing)
        server = {status.symbols, status.symbols_ordered};
    return core::outline_items_to_show(server, view.outline_cache, buffer.id());
}

bool shows_header_row(const EditorState& editor, const ViewState& view, const ServiceState& services,
                      const core::Window& window) {
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) return false;
    const core::OutlineCacheEntry* entry = view.outline_cache->entry(buffer->id());
    // Cached symbols are enough by themselves; the server's phase is asked for only when the cache
    // has none for this buffer.
    if (entry && !entry->items.empty()) return true;
    switch (outline_status(services, *buffer).phase) {
        case core::DocumentOutlinePhase::Starting:
        case core::DocumentOutlinePhase::Failed:
        case core::DocumentOutlinePhase::Refreshing:
        case core::DocumentOutlinePhase::Current: return true;
        default: return false;
    }
}

core::BreadcrumbInputs window_breadcrumb_inputs(const EditorState& editor, const ViewState& view,
                                                const ServiceState& services, const core::Window& window,
                                                core::Rect bar) {
    // The window must show a buffer, since the pointer is not checked here. breadcrumb_click meets
    // this by asking shows_header_row first, which is false without a buffer.
    const core::Buffer& buffer = *buffer_shown(editor, window);
    // With no outline the list is empty, so the header row can still be built from the file name
    // alone.
    const core::ShownOutline shown = outline_items_of(view, services, buffer).value_or(core::ShownOutline{});
    return {bar, core::breadcrumb_file_name(buffer), shown.items,
            core::outline_path_to_offset(shown.items, window.cursor.byte.value(), shown.levels_ordered),
            glyph_profile() == GlyphProfile::Ascii};
}

core::Breadcrumbs window_breadcrumbs(const EditorState& editor, const ViewState& view, const ServiceState& services,
                                     const core::Window& window, core::Rect bar) {
    return core::build_breadcrumbs(window_breadcrumb_inputs(editor, view, services, window, bar));
}

void show_document_outline(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ViewState& view,
                           const ServiceState& services, std::optional<core::OutlinePath> path) {
    core::Window* window = &focused_window(editor);
    const auto leaf = focused_leaf_rect(editor);
    core::Buffer* shown = buffer_shown(editor, *window);
    if (!leaf || !shown) return;
    const core::Rect area = view.header_row ? below_header(*leaf) : *leaf;
    // The same minimum as outline_popup_rect, measured after the header row is taken off: a 5-row
    // leaf with a header has 4 rows left and is refused. Without this test the pane could take the
    // keys with no popup drawn.
    if (area.height < 5 || area.width < 8) {
        questions.status_message = "Document outline needs a larger pane";
        return;
    }
    core::Buffer& buffer = *shown;
    // The pane lists the text as it is now, not the outline of a version before.
    core::settle_outline_items(view.outline_cache, buffer);
    auto items = outline_items_of(view, services, buffer);
    if (!items) {
        questions.status_message = no_outline_message(outline_status(services, buffer));
        return;
    }
    // The items are copied, so later outline updates cannot shift the paths the pane holds. The
    // cursor and viewport are handed over here, before the next step moves the cursor, so that
    // closing can bring them back.
    auto pane = open_outline_view(buffer.id(), window->id, buffer.version(),
                                  std::vector<core::OutlineItem>(items->items.begin(), items->items.end()), std::move(path),
                                  window->cursor, core::window_viewport(*window));
    if (!pane) {
        questions.status_message = "Document has no outline symbols";
        return;
    }
    // Opening already previews the selected row, just as moving through the list does.
    if (auto target = selected_outline_target(*pane)) core::place_cursor_normal(window->cursor, buffer, core::ByteOffset{*target});
    surfaces.outline = OutlineSurface{std::move(*pane), editor.mode};
    editor.mode = Mode::Outline;
}

void apply_outline_result(SurfaceStates& surfaces, EditorState& editor, ServiceState& services,
                          const OutlineKeyResult& result) {
    if (!surfaces.outline) return;
    if (const auto* preview = std::get_if<r::Preview>(&result)) {
        // A preview leaves the pane open, and moves nothing when the source window no longer
        // matches.
        if (core::Window* window = source_window(editor, surfaces.outline->view))
            core::place_cursor_normal(window->cursor, *buffer_shown(editor, *window), core::ByteOffset{preview->offset});
    } else if (const auto* accept = std::get_if<r::Accept>(&result)) {
        OutlineSurface outline = std::move(*surfaces.outline);
        surfaces.outline.reset();
        if (core::Window* window = source_window(editor, outline.view)) {
            // The origin is restored before the jump location is captured, otherwise the jump list
            // would record the last preview. Opened at offset 100, previewed at 400 and accepted
            // at 900, the stack gets 100 and the cursor ends at 900.
            restore_origin(*window, outline.view);
            const core::Buffer& buffer = *buffer_shown(editor, *window);
            JumpLocation origin = capture_jump_location(*window, buffer);
            core::place_cursor_normal(window->cursor, buffer, core::ByteOffset{accept->offset});
            push_jump_location(services.jump_stack, std::move(origin));
        }
        // Accepting ends in Normal whatever mode the pane was opened from; only closing uses the
        // saved return mode.
        editor.mode = Mode::Normal;
    } else if (std::holds_alternative<r::Close>(result)) {
        cancel_outline(surfaces, editor);
    }
}

void refresh_focused_outline(const EditorState& editor, ViewState& view, std::chrono::steady_clock::time_point now) {
    const core::Buffer* buffer = buffer_shown(editor, focused_window(editor));
    if (!buffer) return;
    // A server that answers with symbols makes the syntax outline unnecessary.
    core::outline_items_for_buffer(view.outline_cache, *buffer, now);
}

void close_stale_outline_view(SurfaceStates& surfaces, EditorState& editor) {
    if (!surfaces.outline) return;
    const OutlineView& view = surfaces.outline->view;
    for (const core::Window* window : core::layout_leaves(std::as_const(editor.layout))) {
        if (window->id != view.window_id) continue;
        const core::Buffer* buffer = buffer_shown(editor, *window);
        if (window->buffer_id == view.buffer_id && buffer && buffer->version() == view.buffer_version) return;
        // The window was found but shows another buffer or version, so the remaining leaves cannot
        // change the answer.
        break;
    }
    // Read before the reset destroys the surface that holds it. Unlike cancel_outline, this path
    // leaves the cursor alone, because the saved position belongs to text that is no longer shown
    // there.
    const Mode back = surfaces.outline->return_mode;
    surfaces.outline.reset();
    // Only a mode that is still Outline is replaced, so a mode set by something else in the
    // meantime survives.
    if (editor.mode == Mode::Outline) editor.mode = back;
}

void decide_focused_header_row(const EditorState& editor, ViewState& view, const ServiceState& services) {
    view.header_row = shows_header_row(editor, view, services, focused_window(editor));
    // Each call with a header takes one more row off the rectangle, so it must be laid out afresh
    // before this step: 20 rows become 19, and a second call would make them 18.
    if (view.header_row) view.focused_pane_rect = below_header(view.focused_pane_rect);
}

void size_open_outline_view(SurfaceStates& surfaces, const ViewState& view) {
    // Uses the same rectangle as draw_outline_surface, so the scroll limits agree with the rows
    // drawn.
    if (surfaces.outline) resize_outline_view(surfaces.outline->view, view.focused_pane_rect);
}

bool outline_popup_click(SurfaceStates& surfaces, EditorState& editor, ServiceState& services,
                         const tui::MouseEvent& event) {
    if (!surfaces.outline || event.kind != tui::MouseEventKind::Down || event.button != tui::MouseButton::Left)
        return false;
    const auto leaf = focused_leaf_rect(editor);
    if (!leaf) return false;
    OutlineKeyResult result = click_outline_row(surfaces.outline->view, below_header(*leaf), event.column, event.row);
    apply_outline_result(surfaces, editor, services, result);
    // While the pane is open a left press is taken even when it misses the list, so it does not go
    // on to the text behind.
    return true;
}

bool breadcrumb_click(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ViewState& view,
                      const ServiceState& services, const tui::MouseEvent& event) {
    if (event.kind != tui::MouseEventKind::Down || event.button != tui::MouseButton::Left) return false;
    if (editor.mode == Mode::Insert || editor.command_prompt) return false;
    const core::Window* window = &focused_window(editor);
    const auto leaf = focused_leaf_rect(editor);
    // The header row is the leaf's top row, so a press on another row is not for the crumbs.
    if (!leaf || leaf->height == 0 || leaf->y != event.row) return false;
    if (!shows_header_row(editor, view, services, *window)) return false;
    // The crumbs are rebuilt with the leaf's own one-row bar, so the event's screen column can be
    // matched directly.
    const core::Breadcrumbs crumbs =
        window_breadcrumbs(editor, view, services, *window, core::Rect{leaf->x, leaf->y, leaf->width, 1});
    auto hit = core::breadcrumb_path_at_column(crumbs, event.column);
    if (!hit) return false;
    // Done only once a crumb is hit, so a press that misses leaves a half-entered key sequence as
    // it was.
    reset_normal_key_state(editor.normal_keys, editor.key_node);
    show_document_outline(surfaces, editor, questions, view, services, std::move(*hit));
    return true;
}

namespace {

bool outline_open(const SurfaceStates& surfaces) { return surfaces.outline.has_value(); }

void draw_outline_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                          const ViewState& view, const FrameAreas&) {
    // Needs an open outline, as the optional is dereferenced unchecked; outline_open is the
    // matching test in the surface row.
    render_outline_popup(frame, view.focused_pane_rect, surfaces.outline->view, editor.theme,
                         glyph_profile() == GlyphProfile::Ascii);
}

tui::CursorRequest outline_cursor(const FrameAreas&) { return std::nullopt; }

void outline_key(SurfaceStates& surfaces, EditorState& editor, ServiceState& services, const tui::KeyEvent& key) {
    // Outline mode without a pane would leave the keys with nothing to act on, so the first key
    // drops back to Normal.
    if (!surfaces.outline) {
        editor.mode = Mode::Normal;
        return;
    }
    apply_outline_result(surfaces, editor, services, handle_outline_key(surfaces.outline->view, key));
}

}  // namespace

// The header's extern declaration gives this constant external linkage; a namespace-scope
// constexpr would otherwise be private to its translation unit.
constexpr SurfaceRow kOutlineSurface{
    SurfaceId::Outline,
    "outline",
    Mode::Outline,
    SurfaceLayer::Overlay,
    7,
    true,
    with_parts<outline_open>,
    with_parts<draw_outline_surface>,
    with_parts<outline_cursor>,
    with_parts<outline_key>,
    nullptr,
    nullptr,
    with_parts<cancel_outline>,
};

}  // namespace nembra::app
