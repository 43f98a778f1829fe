#pragma once
// Quitting a window: the dialog that asks about unsaved changes, its keys, and the two ways of
// closing the focused window. Also the check that keeps the last window from closing over
// unsaved text in any buffer, shown or hidden.

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "app/src/editor/command_requests.hpp"
#include "app/src/questions/dialog.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// "Unsaved changes": "\"<path>\" has unsaved changes" with s, d and Esc.
Dialog unsaved_quit_prompt(const core::Buffer& buffer);

// The next key after the dialog opened; the prompt is cleared whatever the key, and modifiers are
// not looked at. s saves and then closes the window; d closes the window without saving (the
// buffer keeps its changes); any other key cancels. True when d answered a quit: the window is
// the only one, or no window of the prompt shows the buffer (the quit asked about text no window
// shows). The caller then goes on with the quit.
bool handle_unsaved_quit_prompt_key(const tui::KeyEvent& key, std::optional<UnsavedQuitPrompt>& prompt,
                                    std::optional<CommandSaveRequest>& save_request, core::Layout& layout,
                                    std::size_t& focused);

enum class CloseShowingResult : uint8_t { Closed, OnlyWindow, NotShown };

// Closes the window `window_id` while it shows buffer `buffer_id`; the focus stays on the
// window it was on, clamped to the last. The only window is never closed.
CloseShowingResult close_window_showing(core::Layout& layout, std::size_t& focused, core::WindowId window_id,
                                        core::BufferId buffer_id);

// Removes the focused window; "E444: cannot close last window" when it is the only one.
std::expected<void, std::string> close_window(core::Layout& layout, std::size_t& focused);
// Removes the focused window unless it is the only one; true when nothing was closed for that
// reason.
bool close_window_if_not_last(core::Layout& layout, std::size_t& focused);

// The first buffer in list order with unsaved changes, optionally passing over one.
const core::Buffer* first_modified_buffer(std::span<const core::Buffer> buffers,
                                          std::optional<core::BufferId> except = std::nullopt);

// The path as stored, or "[No Name]".
std::string buffer_display_name(const core::Buffer& buffer);

// "E37: No write since last change for buffer \"<name>\" (add ! to override)".
std::string no_write_since_last_change_message(const core::Buffer& buffer);

}  // namespace nembra::app
