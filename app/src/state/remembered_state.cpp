#include "app/src/state/remembered_state.hpp"

#include <algorithm>
#include <system_error>

#include "core/src/motion.hpp"

namespace nembra::app {

RememberedState load_remembered_state() { return {}; }

void save_remembered_state(const RememberedState&) {}

std::string last_position_key_for_path(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(path, ec);
    if (!ec) return canonical.string();
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path.string() : absolute.string();
}

void restore_last_position(core::Cursor& cursor, const core::Buffer& buffer, const LastPositions& positions) {
    if (!buffer.path) return;
    auto found = positions.find(last_position_key_for_path(*buffer.path));
    if (found == positions.end()) return;
    std::uint64_t line = std::min(found->second.line, buffer.len_lines() - 1);
    core::place_cursor_normal(cursor, buffer, buffer.line_col_to_byte(line, found->second.column));
}

void push_recent_file(std::vector<std::string>& recent_files, const std::filesystem::path& path) {
    std::string key = last_position_key_for_path(path);
    std::erase(recent_files, key);
    recent_files.insert(recent_files.begin(), std::move(key));
    if (recent_files.size() > 50) recent_files.resize(50);
}

}  // namespace nembra::app
