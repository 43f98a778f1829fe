#include "app/src/state/ui_state_store.hpp"

#include <algorithm>

#include "app/src/state/state_files.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_query.hpp"

namespace nembra::app {
namespace {

std::optional<std::filesystem::path> in_state_dir(const std::optional<std::filesystem::path>& state_dir,
                                                  const char* name) {
    if (!state_dir) return std::nullopt;
    return *state_dir / name;
}

// The record the file holds, or the default one whatever went wrong.
template <typename Record, typename Parse>
Record load_or_default(const std::optional<std::filesystem::path>& path, Parse parse) {
    if (!path) return {};
    auto bytes = state::read_state_file_capped(*path, kUiStateReadLimit);
    if (!bytes || !*bytes || core::first_utf8_error(**bytes)) return {};
    auto read = parse(**bytes);
    return read ? std::move(*read) : Record{};
}

template <typename Serialized>
void write_text(const std::optional<std::filesystem::path>& path, const Serialized& text) {
    if (!path || !text) return;
    (void)state::write_state_file_atomic(*path, *text);
}

}  // namespace

std::optional<std::filesystem::path> ui_state_path(const std::optional<std::filesystem::path>& state_dir) {
    return in_state_dir(state_dir, "ui_state.toml");
}

std::optional<std::filesystem::path> last_positions_path(const std::optional<std::filesystem::path>& state_dir) {
    return in_state_dir(state_dir, "last_positions.toml");
}

UiState load_ui_state(const std::optional<std::filesystem::path>& state_dir) {
    return load_or_default<UiState>(ui_state_path(state_dir), state::parse_ui_state_toml);
}

void save_ui_state(const std::optional<std::filesystem::path>& state_dir, const UiState& ui_state) {
    write_text(ui_state_path(state_dir), state::serialize_ui_state(ui_state));
}

LastPositions load_last_positions(const std::optional<std::filesystem::path>& state_dir) {
    return load_or_default<LastPositions>(last_positions_path(state_dir), state::parse_last_positions_toml);
}

void save_last_positions(const std::optional<std::filesystem::path>& state_dir, const LastPositions& positions) {
    write_text(last_positions_path(state_dir), state::serialize_last_positions_document(positions));
}

std::string last_position_key_for_path(const std::filesystem::path& path) {
    auto canonical = platform::canonical_path(path);
    return core::utf8_lossy(canonical ? canonical->native() : path.native());
}

void restore_last_position(core::Cursor& cursor, const core::Buffer& buffer, const LastPositions& positions) {
    if (!buffer.path) return;
    auto found = positions.find(last_position_key_for_path(*buffer.path));
    if (found == positions.end()) return;
    const std::uint64_t last_line = buffer.len_lines() == 0 ? 0 : buffer.len_lines() - 1;
    const std::uint64_t line = std::min(found->second.line, last_line);
    core::place_cursor_normal(cursor, buffer, buffer.line_col_to_byte(line, found->second.col));
}

void push_recent_file(std::vector<std::string>& recent_files, const std::filesystem::path& path) {
    std::string key = last_position_key_for_path(path);
    std::erase(recent_files, key);
    recent_files.insert(recent_files.begin(), std::move(key));
    if (recent_files.size() > kRecentFilesLimit) recent_files.resize(kRecentFilesLimit);
}

}  // namespace nembra::app
