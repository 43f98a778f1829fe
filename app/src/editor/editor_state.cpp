/*
 * Resolves the focus index to a window, a window to its buffer and the settings to a usable tab
 * width, and splits the focused window. Windows are found by leaf index and buffers by id on each
 * call, so the lookups follow the layout and buffer list as they stand.
 */
#include <algorithm>

#include "app/src/editor/editor_state.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {

core::Window& focused_window(EditorState& editor) {
    if (core::Window* window = core::leaf_at(editor.layout, editor.focused_leaf)) return *window;
    // An index past the end becomes the last leaf and is stored: with three leaves left, 5 becomes
    // 2.
    editor.focused_leaf = core::leaf_count(editor.layout) - 1;
    return *core::leaf_at(editor.layout, editor.focused_leaf);
}

const core::Window& focused_window(const EditorState& editor) {
    if (const core::Window* window = core::leaf_at(editor.layout, editor.focused_leaf)) return *window;
    // Picks the same fallback leaf but cannot store it, so the index stays out of range.
    return *core::leaf_at(editor.layout, core::leaf_count(editor.layout) - 1);
}

std::uint32_t tab_width_of(const EditorState& editor) {
    // Clamping before the cast keeps 4294967296 from narrowing to 0.
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(editor.settings.tab_width, 1, UINT32_MAX));
}

core::Window* focused_window_of(EditorState& editor) {
    core::Window& window = focused_window(editor);
    return buffer_shown(editor, window) ? &window : nullptr;
}

core::Buffer* buffer_shown(EditorState& editor, const core::Window& window) {
    return core::buffer_for_id(editor.buffers, window.buffer_id);
}

const core::Buffer* buffer_shown(const EditorState& editor, const core::Window& window) {
    return core::buffer_for_id(editor.buffers, window.buffer_id);
}

bool split_focused_window(EditorState& state, core::SplitDirection direction, core::Window window) {
    std::optional<core::Window> slot = std::move(window);
    // A copy, so a failed split leaves the focus as it was.
    std::size_t counter = state.focused_leaf;
    if (!core::split_at_inner(state.layout, counter, direction, slot)) return false;
    state.focused_leaf += 1;
    return true;
}

}  // namespace nembra::app
