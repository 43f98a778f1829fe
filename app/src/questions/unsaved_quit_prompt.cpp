/*
 * Asks about unsaved changes when a window is quit, and closes windows while keeping the focus
 * index valid. The key handler either fills in a save request for the caller to carry out or
 * closes the window itself through close_window_showing. Windows are counted as the leaves of the
 * layout, focus is an index into them, and the last one is never removed, so each removal must be
 * followed by an adjustment of that index.
 */
#include "app/src/questions/unsaved_quit_prompt.hpp"

#include <algorithm>
#include <utility>

namespace nembra::app {
namespace {

// Expects an ASCII lower-case letter and also matches its capital: 's' - 'a' + 'A' is 'S'.
bool is_letter(const tui::KeyEvent& key, char32_t lower) {
    return key.code == tui::KeyCode::Char && (key.character == lower || key.character == lower - 'a' + 'A');
}

}  // namespace

std::string buffer_display_name(const core::Buffer& buffer) {
    return buffer.path ? buffer.path->string() : std::string("[No Name]");
}

Dialog unsaved_quit_prompt(const core::Buffer& buffer) {
    Dialog dialog;
    dialog.title = "Unsaved changes";
    dialog.body = {"\"" + buffer_display_name(buffer) + "\" has unsaved changes"};
    return dialog_with_hints(std::move(dialog), {new_key_hint("s", "Save & quit"),
                                                 new_key_hint("d", "Discard & quit"),
                                                 new_key_hint("Esc", "Cancel")});
}

bool handle_unsaved_quit_prompt_key(const tui::KeyEvent& key, std::optional<UnsavedQuitPrompt>& prompt,
                                    std::optional<CommandSaveRequest>& save_request, core::Layout& layout,
                                    std::size_t& focused) {
    if (!prompt) return false;
    // Copied before the reset, since the ids are needed below while the prompt must be gone
    // whatever the key was.
    const UnsavedQuitPrompt asked = *prompt;
    prompt.reset();
    if (is_letter(key, 's')) {
        save_request = CommandSaveRequest{CommandSaveRequest::Kind::WriteThenClose, asked.buffer_id, asked.window_id};
        return false;
    }
    if (!is_letter(key, 'd')) return false;
    // Closed settles the matter here. OnlyWindow and NotShown mean no window was removed, so the
    // caller has to go on with the quit.
    return close_window_showing(layout, focused, asked.window_id, asked.buffer_id) != CloseShowingResult::Closed;
}

CloseShowingResult close_window_showing(core::Layout& layout, std::size_t& focused, core::WindowId window_id,
                                        core::BufferId buffer_id) {
    const auto leaves = core::layout_leaves(std::as_const(layout));
    const auto it = std::find_if(leaves.begin(), leaves.end(), [&](const core::Window* w) {
        // Both ids must match, so a window that has since switched to another buffer is left
        // alone.
        return w->id == window_id && w->buffer_id == buffer_id;
    });
    if (it == leaves.end()) return CloseShowingResult::NotShown;
    if (leaves.size() == 1) return CloseShowingResult::OnlyWindow;
    const std::size_t removed = static_cast<std::size_t>(it - leaves.begin());
    core::remove_leaf(layout, removed);
    // Leaves after the removed one move down by one: with focus on 2, removing 0 makes it 1, the
    // same window.
    if (removed < focused) --focused;
    // The list still has its old size, so size - 2 is the new last index. This matters when the
    // focused last window was removed: of 3 windows, focus 2 becomes 1. The only-window check
    // above keeps the subtraction from wrapping.
    focused = std::min(focused, leaves.size() - 2);
    return CloseShowingResult::Closed;
}

std::expected<void, std::string> close_window(core::Layout& layout, std::size_t& focused) {
    if (close_window_if_not_last(layout, focused)) return std::unexpected("E444: cannot close last window");
    return {};
}

// The result is true when the window was refused, not when it was closed; close_window turns that
// into the error.
bool close_window_if_not_last(core::Layout& layout, std::size_t& focused) {
    const std::size_t count = core::leaf_count(layout);
    if (count < 2) return true;
    // Clamped so that an index past the end removes the last window.
    core::remove_leaf(layout, std::min(focused, count - 1));
    focused = std::min(focused, count - 2);
    return false;
}

// An empty except equals no id, so no buffer is passed over. The pointer refers into the caller's
// buffers and lasts only as long as they stay in place.
const core::Buffer* first_modified_buffer(std::span<const core::Buffer> buffers,
                                          std::optional<core::BufferId> except) {
    for (const core::Buffer& buffer : buffers)
        if (buffer.modified && buffer.id() != except) return &buffer;
    return nullptr;
}

std::string no_write_since_last_change_message(const core::Buffer& buffer) {
    return "E37: No write since last change for buffer \"" + buffer_display_name(buffer) +
           "\" (add ! to override)";
}

}  // namespace nembra::app
