/*
 * Inserts pasted text at the focused window's cursor in the line ending of the buffer it shows,
 * doing nothing for empty text or when no window with a valid buffer is found.
 */
#include "app/src/main/insert_keys.hpp"

#include <algorithm>
#include <string>

#include "core/src/insert_edit.hpp"
#include "core/src/layout.hpp"
#include "core/src/rope.hpp"

namespace nembra::app {
namespace {

// Both pointers are set together or both stay null, so testing window is enough.
struct Focus {
    core::Window* window = nullptr;
    core::Buffer* buffer = nullptr;
};

Focus focus_of(RunLoopState& state) {
    auto leaves = core::layout_leaves(state.layout);
    if (leaves.empty()) return {};
    core::Window* window = leaves[std::min(state.focused_leaf, leaves.size() - 1)];
    if (window->buffer_index >= state.buffers.size()) return {};
    return {window, &state.buffers[window->buffer_index]};
}

}  // namespace

void insert_pasted_text(RunLoopState& state, std::string_view text) {
    Focus focus = focus_of(state);
    if (!focus.window || text.empty()) return;
    std::string converted = core::convert_line_endings(core::Rope(text), focus.buffer->line_ending);
    core::insert_text_at_cursor(focus.window->cursor, *focus.buffer, converted);
}

}  // namespace nembra::app
