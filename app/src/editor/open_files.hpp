#pragma once
// Turning a path handed over by a surface, a command or a jump into a window. One buffer per
// file: the open buffer of the file is shown when there is one, and only otherwise is the file
// read into a new buffer. The window goes into the focused window or a new split after it.
// The files feature defines these; the features that open a file call them from here.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/change_log.hpp"
#include "core/src/file_buffers.hpp"
#include "core/src/window.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

// Where an opened file goes: a split of the focused leaf, or the focused window itself.
enum class WindowPlacement : std::uint8_t { SplitHorizontal = 0, SplitVertical = 1, Focused = 2 };

// Where an opening puts the cursor. None keeps the buffer's cursor where it was (a window
// already on the buffer, else where a window last left it, else the remembered position).
struct AtLine {
    std::uint64_t line = 1;  // 1-based; the cursor goes to its first non-blank
};
struct AtByte {
    std::uint64_t byte = 0;
};
using CursorTarget = std::variant<std::monostate, AtLine, AtByte, core::LspPosition>;

// The one way a file reaches a window: the buffer already holding the file (same file object,
// whatever the spelling of the path), else the file read into a new buffer as `reading` says;
// then shown as `show_buffer_in_window` does. The path goes first in the recent files unless it
// names a new file. A read that fails changes nothing.
std::expected<void, platform::IoError> open_file_in_window(EditorState& editor, const ServiceState& services,
                                                           const std::filesystem::path& path,
                                                           WindowPlacement placement = WindowPlacement::Focused,
                                                           const CursorTarget& cursor = {},
                                                           const core::BufferOpening& reading = {});

// Shows the buffer at `index` by the placement, the cursor put by `cursor`. The focused
// placement gives the focused window the buffer while the window keeps its id; when it shows
// that buffer already only the cursor target applies. A split focuses its new window.
void show_buffer_in_window(EditorState& editor, const ServiceState& services, std::size_t index,
                           WindowPlacement placement, const CursorTarget& cursor = {});

// Shows `window` by the placement: a split focuses the new window; the focused placement gives
// the focused window the new buffer, cursor and viewport while it keeps its id.
void place_window(EditorState& state, core::Window window, WindowPlacement placement);

// Whether `path` lies inside `root`, compared component by component.
bool path_is_within(const std::filesystem::path& path, const std::filesystem::path& root);

// Opens a file of a repository: refused outside the root ("resolved path … escapes repository
// root …"), otherwise as `open_file_in_window`.
std::expected<void, std::string> open_repository_file_in_window(EditorState& editor,
                                                                const ServiceState& services,
                                                                const std::filesystem::path& path,
                                                                const std::filesystem::path& root,
                                                                WindowPlacement placement);

// Shows the file at `path` in the focused window, first writing `template_text` there when no
// file is there (a file that appears meanwhile is kept); the error is the status text without
// its "E: ".
std::expected<void, std::string> prepare_and_open_config_file(EditorState& editor, const ServiceState& services,
                                                             const std::filesystem::path& path,
                                                             std::string_view template_text);

}  // namespace nembra::app
