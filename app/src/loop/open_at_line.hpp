#pragma once
// Shows a file at a line in the focused window: the window's own buffer when it is that file,
// else the file loaded into a new buffer that replaces the window's.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "app/src/loop/run_loop_state.hpp"

namespace nembra::app {

// `line` is 0-based; the error is the load's text.
std::expected<void, std::string> open_path_at_line_in_focused_window(EditorState& editor,
                                                                     const std::filesystem::path& path,
                                                                     std::uint64_t line);

}  // namespace nembra::app
