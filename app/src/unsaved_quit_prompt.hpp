#pragma once
// Quitting a window: the dialog that asks about unsaved changes, its keys, and the two ways of
// closing the focused window. Also the check that keeps the last window from closing over
// unsaved text in any buffer, shown or hidden.

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "app/src/command_requests.hpp"
#include "app/src/dialog.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// "Unsaved changes": "\"<path>\" has unsaved changes" with s, d and Esc.
Dialog unsaved_quit_prompt(const core::Buffer& buffer);

// The next key after the dialog opened; the prompt is cleared whatever the key. s saves and then
// closes the window; d closes the window without saving (the buffer keeps its changes); any other
// key cancels. True when d was pressed on the only window: the program is to end.
bool handle_unsaved_quit_prompt_key(const tui::KeyEvent& key, std::optional<UnsavedQuitPrompt>& prompt,
                                    std::optional<CommandSaveRequest>& save_request, core::Layout& layout,
                                    std::size_t& focused);

// Removes the focused window; "E444: cannot close last window" when it is the only one.
std::expected<void, std::string> close_window(core::Layout& layout, std::size_t& focused);
// Removes the focused window unless it is the only one; true when nothing was closed for that
// reason.
bool close_window_if_not_last(core::Layout& layout, std::size_t& focused);

// The first buffer in list order with unsaved changes, optionally passing over one index.
std::optional<std::size_t> first_modified_buffer(std::span<const core::Buffer> buffers,
                                                 std::optional<std::size_t> except = std::nullopt);

// The path as stored, or "[No Name]".
std::string buffer_display_name(const core::Buffer& buffer);

// "E37: No write since last change for buffer \"<name>\" (add ! to override)".
std::string no_write_since_last_change_message(const core::Buffer& buffer);

}  // namespace nembra::app
