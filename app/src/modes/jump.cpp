/*
 * Moves the focused window to a definition and back. A jump pushes the place it left onto a
 * bounded stack; returning pops the latest place, finds or reopens its buffer, and restores cursor
 * and viewport in the window it came from when that still exists. Both directions may change the
 * shared layout's windows, the buffer list and the focused leaf index, and a file that cannot be
 * loaded is reported in the status text with the stack left as it was.
 */
#include "app/src/modes/jump.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/src/buffer_list.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/layout_geometry.hpp"
#include "core/src/motion.hpp"
#include "core/src/path_display.hpp"

namespace nembra::app {

// At the limit the oldest place is dropped, so the newest jumps can still be returned from.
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

// Both the buffer id and the path are kept, so a place can be found again after its buffer was
// closed; a buffer without a path can be found by id alone.
JumpLocation capture_jump_location(const core::Window& window, const core::Buffer& buffer) {
    JumpLocation location;
    location.buffer_id = buffer.id();
    if (buffer.path) location.path = core::normalized_buffer_path(*buffer.path);
    location.cursor = window.cursor.byte;
    location.viewport = core::window_viewport(window);
    location.window_id = window.id;
    return location;
}

// Resolving through the file system makes links and relative paths to one file compare equal. It
// fails when a file does not exist, and then the paths are compared as written.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec_a;
    std::error_code ec_b;
    std::filesystem::path ca = std::filesystem::canonical(a, ec_a);
    std::filesystem::path cb = std::filesystem::canonical(b, ec_b);
    // path equality compares component by component, so "a//b" and "a/b" agree.
    if (!ec_a && !ec_b) return core::strip_verbatim_prefix(ca) == core::strip_verbatim_prefix(cb);
    return a == b;
}

namespace {

// The buffer the place refers to; a fresh buffer appended from its file when none is open.
// Failures set the status text and give nothing.
const core::Buffer* resolve_jump_buffer(const JumpLocation& entry, std::vector<core::Buffer>& buffers,
                                        std::string& status) {
    if (entry.buffer_id) {
        if (const core::Buffer* open = core::buffer_for_id(buffers, *entry.buffer_id)) return open;
    }
    if (!entry.path) {
        status = "E: jump target buffer is no longer available";
        return nullptr;
    }
    // The id may be gone while the same file is open again in another buffer, which is preferred
    // to loading a second copy.
    auto it = std::ranges::find_if(buffers, [&](const core::Buffer& b) { return b.path && same_file(*b.path, *entry.path); });
    if (it != buffers.end()) return &*it;

    auto loaded = core::load_buffer_from_path(*entry.path);
    if (!loaded) {
        status = "E: could not reopen " + entry.path->string() + ": " + loaded.error().text();
        return nullptr;
    }
    // Left plain: the turn gives it the syntax remembered for its file name, else its path's.
    return &buffers[core::push_buffer(buffers, std::move(*loaded))];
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
        // The place goes back on the stack, so a failed return can be tried again.
        stack.restore(std::move(*entry));
        return;
    }

    std::vector<core::Window*> leaves = core::layout_leaves(layout);
    auto by_id = std::ranges::find_if(leaves, [&](const core::Window* w) { return w->id == entry->window_id; });
    if (by_id != leaves.end()) {
        focused = static_cast<std::size_t>(by_id - leaves.begin());
    } else {
        focused = std::min(focused, leaves.size() - 1);
    }
    core::Window& window = *leaves[focused];
    const core::Buffer& buffer = *target;

    if (window.buffer_id != buffer.id()) core::show_buffer_from_start(window, buffer.id());

    // The file may have shrunk since the place was taken.
    std::uint64_t byte = buffer.floor_char_boundary(std::min(entry->cursor, buffer.len_bytes()));
    core::place_cursor_normal(window.cursor, buffer, byte);

    core::restore_viewport(window, entry->viewport);

    std::uint64_t height = 0;
    auto rects = core::layout_leaf_rects(layout, area);
    if (focused < rects.size()) height = rects[focused].second.height;
    if (height == 0) return;
    std::uint64_t line = buffer.byte_to_line(window.cursor.byte);
    if (line < window.viewport_scroll_top) {
        window.viewport_scroll_top = line;
        window.viewport_scroll_top_visual_row = 0;
    } else if (line >= window.viewport_scroll_top + height) {
        window.viewport_scroll_top = line - height + 1;
        window.viewport_scroll_top_visual_row = 0;
    }
}

void goto_definition_target(const DefinitionTarget& target, core::Layout& layout, std::vector<core::Buffer>& buffers,
                            std::size_t& focused, JumpLocation origin, DefinitionJumpStack& stack,
                            std::string& status) {
    std::vector<core::Window*> leaves = core::layout_leaves(layout);
    if (leaves.empty()) return;
    focused = std::min(focused, leaves.size() - 1);
    core::Window& window = *leaves[focused];
    if (const core::Buffer* buffer = core::buffer_for_id(buffers, window.buffer_id)) {
        if (buffer->path && same_file(*buffer->path, target.path)) {
            stack.push(std::move(origin));
            core::place_cursor_normal(window.cursor, *buffer,
                                      buffer->lsp_position_to_byte(target.position.line, target.position.character));
            return;
        }
    }
    // Opened afresh even when another window shows the file: the jump is a new view of it.
    auto loaded = core::load_buffer_from_path(target.path);
    if (!loaded) {
        status = "E: could not open " + target.path.string() + ": " + loaded.error().text();
        return;
    }
    // Pushed after the load has succeeded, so a failed jump leaves no entry. The byte offset is
    // then worked out before the loaded buffer is moved into the list.
    stack.push(std::move(origin));
    const std::uint64_t byte = loaded->lsp_position_to_byte(target.position.line, target.position.character);
    const std::size_t index = core::push_buffer(buffers, std::move(*loaded));
    std::optional<core::Window> slot = core::make_window(buffers[index].id());
    core::place_cursor_normal(slot->cursor, buffers[index], byte);
    // The split gets a copy of the index, so focused changes only when the split succeeds, and
    // then names the leaf after the old one.
    std::size_t counter = focused;
    if (core::split_at_inner(layout, counter, core::SplitDirection::Horizontal, slot)) ++focused;
}

}  // namespace nembra::app
