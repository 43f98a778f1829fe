/*
 * Records where a window stood before a jump and takes the user back there. A return pops the
 * newest place, finds or reopens its buffer, chooses the window, and then sets buffer, cursor and
 * viewport in that order, scrolling at the end if the cursor would be out of view. Nothing in the
 * layout or focus changes until the buffer is found, so a failed return can put its entry back and
 * be tried again.
 */
#include "app/src/editor/jump.hpp"

#include <algorithm>
#include <utility>

#include "core/src/buffer_list.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/file_buffers.hpp"
#include "core/src/layout_geometry.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {

// Makes room before appending, so the size stays within the limit. restore() has no such check
// because it refills the slot that a pop has just freed.
void DefinitionJumpStack::push(JumpLocation location) {
    if (entries_.size() >= kJumpStackLimit) entries_.pop_front();
    entries_.push_back(std::move(location));
}

std::optional<JumpLocation> DefinitionJumpStack::pop() {
    if (entries_.empty()) return std::nullopt;
    JumpLocation top = std::move(entries_.back());
    entries_.pop_back();
    return top;
}

JumpLocation capture_jump_location(const core::Window& window, const core::Buffer& buffer) {
    JumpLocation location;
    location.buffer_id = buffer.id();
    if (buffer.path) location.path = core::normalized_buffer_path(*buffer.path);
    location.cursor = window.cursor.byte.value();
    location.viewport = core::window_viewport(window);
    location.window_id = window.id;
    return location;
}

namespace {

// The buffer the place refers to; a fresh buffer appended from its file when none is open.
// Failures set the status text and give nothing.
const core::Buffer* resolve_jump_buffer(const JumpLocation& entry, std::vector<core::Buffer>& buffers,
                                        std::string& status) {
    // The id is tried first, as it also finds open buffers that have no path.
    if (entry.buffer_id) {
        if (const core::Buffer* open = core::buffer_for_id(buffers, *entry.buffer_id)) return open;
    }
    if (!entry.path) {
        status = "E: jump target buffer is no longer available";
        return nullptr;
    }
    // A buffer read afresh is left plain: the turn gives it the syntax remembered for its file
    // name, else its path's.
    auto opened = core::find_or_open_buffer(buffers, *entry.path);
    if (!opened) {
        status = "E: could not reopen " + entry.path->string() + ": " + opened.error().text();
        return nullptr;
    }
    // The address is taken after the open, since appending can move the vector's elements. It
    // holds only until the list next changes.
    return &buffers[opened->index];
}

}  // namespace

void return_from_definition(DefinitionJumpStack& stack, core::Layout& layout, std::vector<core::Buffer>& buffers,
                            std::size_t& focused, core::Rect area, std::string& status) {
    std::optional<JumpLocation> entry = stack.pop();
    if (!entry) {
        status = "E: definition jump stack is empty";
        return;
    }
    const core::Buffer* target = resolve_jump_buffer(*entry, buffers, status);
    if (!target) {
        stack.restore(std::move(*entry));
        return;
    }

    std::vector<core::Window*> leaves = core::layout_leaves(layout);
    // The window's id still finds it after splits or closings have shifted leaf positions. If it
    // is gone, the focused window is used, with its index clamped to the last leaf.
    auto by_id = std::ranges::find_if(leaves, [&](const core::Window* w) { return w->id == entry->window_id; });
    if (by_id != leaves.end()) {
        focused = static_cast<std::size_t>(by_id - leaves.begin());
    } else {
        focused = std::min(focused, leaves.size() - 1);
    }
    core::Window& window = *leaves[focused];
    const core::Buffer& buffer = *target;

    // The switch comes before the cursor and viewport are set, so that the remembered place is
    // what remains.
    if (window.buffer_id != buffer.id()) core::show_buffer_from_start(window, buffer.id());

    // The file may have shrunk since the place was taken.
    core::ByteOffset byte = buffer.floor_char_boundary(core::ByteOffset{std::min(entry->cursor, buffer.len_bytes())});
    core::place_cursor_normal(window.cursor, buffer, byte);

    core::restore_viewport(window, entry->viewport);

    // Stays 0 when the focused leaf has no rectangle; the restored viewport is then left alone.
    std::uint64_t height = 0;
    auto rects = core::layout_leaf_rects(layout, area);
    if (focused < rects.size()) height = rects[focused].second.height;
    if (height == 0) return;
    core::LineIndex line = buffer.byte_to_line(window.cursor.byte);
    if (line < window.viewport_scroll_top) {
        window.viewport_scroll_top = line;
        window.viewport_scroll_top_visual_row = 0;
    } else if (line >= window.viewport_scroll_top + height) {
        window.viewport_scroll_top = line - height + 1;
        window.viewport_scroll_top_visual_row = 0;
    }
}

}  // namespace nembra::app
