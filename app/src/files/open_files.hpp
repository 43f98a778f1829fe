#pragma once
// Turning a path handed over by a surface or a command into a window: a new buffer loaded from
// the path, or an open buffer of the same file reused, shown in the focused window or in a new
// split after it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/loop/run_loop_state.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

// Where an opened file goes: a split of the focused leaf, or the focused window itself.
enum class WindowPlacement : std::uint8_t { SplitHorizontal = 0, SplitVertical = 1, Focused = 2 };

// Loads the path into a new buffer (even when the file is open already) and makes a window for
// it with a new id: at the 1-based line when given, else at the remembered position. The path
// goes first in the recent files unless it names a new file. A load error changes nothing.
std::expected<core::Window, platform::IoError> open_window_for_path(EditorState& editor,
                                                                   const ServiceState& services,
                                                                   const std::filesystem::path& path,
                                                                   std::optional<std::uint64_t> line);

// Shows `window` by the placement: a split focuses the new window; the focused placement gives
// the focused window the new buffer, cursor and viewport while it keeps its id.
void place_window(EditorState& state, core::Window window, WindowPlacement placement);

// Whether `path` lies inside `root`, compared component by component.
bool path_is_within(const std::filesystem::path& path, const std::filesystem::path& root);

// The open buffer holding the same file: the first with unsaved edits, else the first.
std::optional<std::size_t> find_buffer_for_path(const EditorState& state, const std::filesystem::path& normalized);

// Opens a file of a repository: refused outside the root ("resolved path … escapes repository
// root …"); an open buffer of the file is reused; with the focused placement a window already
// showing it takes the focus instead.
std::expected<void, std::string> open_repository_file_in_window(EditorState& editor,
                                                                const ServiceState& services,
                                                                const std::filesystem::path& path,
                                                                const std::filesystem::path& root,
                                                                WindowPlacement placement);

}  // namespace nembra::app
