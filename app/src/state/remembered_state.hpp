#pragma once
// What the editor remembers between runs: the last cursor positions, the UI state, the syntax
// overrides and the workspace catalog with its profiles. Their files are not read or written
// yet: loading gives the empty values a first run would find, and saving writes nothing, so a
// run never changes a state file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/language.hpp"

namespace nembra::app {

struct LastPosition {
    std::uint64_t line = 0;
    std::uint64_t column = 0;
};
using LastPositions = std::map<std::string, LastPosition>;  // by path key

struct UiState {
    std::vector<std::string> recent_files;  // newest first, at most 50
    std::optional<bool> format_on_save;
    bool cursor_line_enabled = true;
};

using SyntaxOverrides = std::map<std::string, core::Language>;  // by file name

struct WorkspaceCatalog {
    std::uint32_t version = 1;
    std::optional<std::string> active_workspace_id;
};

// The remembered state as start-up hands it to the run loop.
struct RememberedState {
    LastPositions last_positions;
    UiState ui_state;
    SyntaxOverrides syntax_overrides;
    WorkspaceCatalog catalog;
    std::optional<std::string> active_workspace_id;
};

RememberedState load_remembered_state();
void save_remembered_state(const RememberedState& state);

// The key a path is remembered under: its canonical form, else the absolute path.
std::string last_position_key_for_path(const std::filesystem::path& path);
// The cursor at the remembered line and column; nothing for a buffer without a path or entry.
void restore_last_position(core::Cursor& cursor, const core::Buffer& buffer, const LastPositions& positions);
// The path's key first, an older equal entry dropped, at most 50 kept.
void push_recent_file(std::vector<std::string>& recent_files, const std::filesystem::path& path);

}  // namespace nembra::app
