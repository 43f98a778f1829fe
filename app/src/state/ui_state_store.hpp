#pragma once
// The editor's small memory across runs that belongs to no workspace: the UI state in
// `ui_state.toml`, the last cursor position in each file in `last_positions.toml`, and the
// recent-files list. A file that cannot be read gives the defaults with the entries that still
// read (positions, recent files), a notice, and is kept as it is: nothing writes it this run.
// A failed save is skipped without a word.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/state/last_positions_file.hpp"
#include "app/src/state/ui_state_file.hpp"
#include "core/src/cursor.hpp"

namespace nembra::core {
class Buffer;
}  // namespace nembra::core

namespace nembra::app {

using state::LastPosition;
using state::LastPositions;
using state::UiState;

// Neither file has a limit of its own; a read still stops here, and a longer file counts as
// unreadable.
inline constexpr std::uint64_t kUiStateReadLimit = 16u << 20;
// The recent-files list holds at most this many keys after a push.
inline constexpr std::size_t kRecentFilesLimit = 50;

// The files in the state directory; none without one.
std::optional<std::filesystem::path> ui_state_path(const std::optional<std::filesystem::path>& state_dir);
std::optional<std::filesystem::path> last_positions_path(const std::optional<std::filesystem::path>& state_dir);

// The stored record, or the default one when the file is missing; when it is unreadable, not
// UTF-8 or does not parse, the default one with the recent files that read, and a notice in
// `notices` (when given).
UiState load_ui_state(const std::optional<std::filesystem::path>& state_dir,
                      std::vector<std::string>* notices = nullptr);
// Writes the whole file through the atomic writer; failures are ignored.
void save_ui_state(const std::optional<std::filesystem::path>& state_dir, const UiState& ui_state);
// Every entry that reads; a notice when any does not.
LastPositions load_last_positions(const std::optional<std::filesystem::path>& state_dir,
                                  std::vector<std::string>* notices = nullptr);
// The most recent `kLastPositionsLimit` positions.
void save_last_positions(const std::optional<std::filesystem::path>& state_dir, const LastPositions& positions);

// The text a file is known by in the last positions and the recent files: its canonical path,
// else the path exactly as given; invalid UTF-8 becomes U+FFFD.
std::string last_position_key_for_path(const std::filesystem::path& path);

// Moves the cursor to the buffer's remembered line (clamped to the last line) and column
// (clamped to the line, by the Normal-mode rule); nothing without a path or an entry.
void restore_last_position(core::Cursor& cursor, const core::Buffer& buffer, const LastPositions& positions);

// Puts the path's key first, drops every older copy of it and keeps at most 50 keys.
void push_recent_file(std::vector<std::string>& recent_files, const std::filesystem::path& path);

}  // namespace nembra::app
