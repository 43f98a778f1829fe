/*
 * Decides which window shows a buffer and where its cursor and viewport land. Opening a file finds
 * or loads its buffer, builds a window standing where that buffer was last seen, moves the cursor
 * to a requested target, and then either refills the focused window or splits it. Refilling the
 * focused window also records where the outgoing buffer stood in left_buffer_places, and a later
 * showing of that buffer can start from this record. Repository files take the same route after a
 * check that they lie under the root.
 */
#include "app/src/editor/open_files.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_list.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// A window on the buffer where its cursor stands now: the focused window's or another
// window's when one shows it, else where a window last left it, else the remembered position.
core::Window window_where_buffer_stands(const EditorState& editor, const ServiceState& services,
                                        const core::Buffer& buffer) {
    // The focused window is tried before the other leaves, so when two windows show the buffer at
    // different places, the one in focus decides.
    const core::Window& focused = focused_window(editor);
    const core::Window* showing = focused.buffer_id == buffer.id() ? &focused : nullptr;
    if (!showing) {
        for (const core::Window* leaf : core::layout_leaves(editor.layout))
            if (leaf->buffer_id == buffer.id()) {
                showing = leaf;
                break;
            }
    }
    // The fresh window takes over just the cursor and viewport of the one found, and that source
    // window stays untouched.
    core::Window window = core::make_window(buffer.id());
    if (showing) {
        window.cursor = showing->cursor;
        core::restore_viewport(window, core::window_viewport(*showing));
    } else if (auto left = editor.left_buffer_places.find(buffer.id()); left != editor.left_buffer_places.end()) {
        // The text may have been reloaded since.
        core::place_cursor_normal(window.cursor, buffer, left->second.cursor.byte);
        // Set after the placement, so the column kept from the earlier visit wins over whatever
        // the placement left there.
        window.cursor.desired_col = left->second.cursor.desired_col;
        core::restore_viewport(window, left->second.viewport);
        window.viewport_scroll_top = std::min(window.viewport_scroll_top, buffer.end_line() - 1);
    } else {
        restore_last_position(window.cursor, buffer, services.remembered->last_positions);
    }
    return window;
}

// A target that holds none of the three forms leaves the cursor alone, so the place found by
// window_where_buffer_stands survives.
void put_cursor(core::Cursor& cursor, const core::Buffer& buffer, const CursorTarget& target) {
    if (const auto* at = std::get_if<AtLine>(&target)) {
        core::goto_line(cursor, buffer, core::line_of_number(at->line));
    } else if (const auto* at = std::get_if<AtByte>(&target)) {
        core::place_cursor_normal(cursor, buffer, core::ByteOffset{at->byte});
    } else if (const auto* at = std::get_if<core::LspPosition>(&target)) {
        core::place_cursor_normal(cursor, buffer, buffer.lsp_position_to_byte(at->line, at->character));
    }
}

}  // namespace

void place_window(EditorState& state, core::Window window, WindowPlacement placement) {
    if (placement == WindowPlacement::Focused) {
        core::Window& focused = focused_window(state);
        // Recorded only when the buffer changes, and before the assignment below overwrites the
        // old cursor and viewport.
        if (focused.buffer_id != window.buffer_id)
            state.left_buffer_places[focused.buffer_id] = BufferPlace{focused.cursor, core::window_viewport(focused)};
        // The assignment replaces the whole window, id included, so the id is saved first and put
        // back after it.
        const core::WindowId id = focused.id;
        focused = window;
        focused.id = id;
        return;
    }
    split_focused_window(state,
                         placement == WindowPlacement::SplitVertical ? core::SplitDirection::Vertical
                                                                     : core::SplitDirection::Horizontal,
                         std::move(window));
}

// The index must be valid in editor.buffers. The window is worked out before anything is placed,
// because the lookup reads the layout and the left places as they stand before the change.
void show_buffer_in_window(EditorState& editor, const ServiceState& services, std::size_t index,
                           WindowPlacement placement, const CursorTarget& cursor) {
    const core::Buffer& buffer = editor.buffers[index];
    core::Window window = window_where_buffer_stands(editor, services, buffer);
    put_cursor(window.cursor, buffer, cursor);
    core::Window& focused = focused_window(editor);
    // The buffer is already in the focused window, so only the cursor moves and the viewport stays
    // as it is.
    if (placement == WindowPlacement::Focused && focused.buffer_id == buffer.id()) {
        focused.cursor = window.cursor;
        return;
    }
    place_window(editor, std::move(window), placement);
}

// A failed load returns before the recent files or the layout are touched.
std::expected<void, platform::IoError> open_file_in_window(EditorState& editor, const ServiceState& services,
                                                           const std::filesystem::path& path,
                                                           WindowPlacement placement, const CursorTarget& cursor,
                                                           const core::BufferOpening& reading) {
    auto opened = core::find_or_open_buffer(editor.buffers, path, reading);
    if (!opened) return std::unexpected(opened.error());
    if (!editor.buffers[opened->index].is_new_file) push_recent_file(editor.recent_files, path);
    show_buffer_in_window(editor, services, opened->index, placement, cursor);
    return {};
}

// Both paths are compared as written, with no resolving of "..", so they should be normalized
// beforehand. Root /a/b holds /a/b and /a/b/c but not /a/bc, since the component bc differs from
// b. An empty root holds every path.
bool path_is_within(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        // Root /a/b/ ends in an empty component; stopping there lets /a/b itself still count as
        // inside.
        if (r->empty() && std::next(r) == root.end()) break;  // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

std::expected<void, std::string> open_repository_file_in_window(EditorState& editor,
                                                                const ServiceState& services,
                                                                const std::filesystem::path& path,
                                                                const std::filesystem::path& root,
                                                                WindowPlacement placement) {
    // Both sides go through the same normalization, as the component comparison is only meaningful
    // between paths of the same form.
    const std::filesystem::path normalized = core::normalized_buffer_path(path);
    const std::filesystem::path normalized_root = core::normalized_buffer_path(root);
    if (!path_is_within(normalized, normalized_root))
        return std::unexpected(fmt::format("resolved path {} escapes repository root {}", normalized.string(),
                                           normalized_root.string()));
    // The verified read refuses links, so the resolved path is what is read.
    auto opened = open_file_in_window(editor, services, normalized, placement, {},
                                      core::BufferOpening{false, normalized_root});
    if (!opened) return std::unexpected(opened.error().text());
    return {};
}

}  // namespace nembra::app
