#include "core/src/buffer_open.hpp"

#include <system_error>

#include "core/src/path_display.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/worktree_file.hpp"

namespace nembra::core {

namespace {

using platform::IoError;
using platform::IoErrorKind;

std::expected<std::filesystem::path, IoError> canonical_display(const std::filesystem::path& path) {
    std::error_code ec;
    auto canonical = std::filesystem::canonical(path, ec);
    if (ec) return std::unexpected(IoError::from_errno(ec.value()));
    return strip_verbatim_prefix(canonical);
}

std::expected<Buffer, IoError> buffer_from_snapshot(WorktreeFileSnapshot snapshot) {
    if (auto bad = first_utf8_error(snapshot.bytes))
        return std::unexpected(IoError::custom(IoErrorKind::InvalidData, bad->message()));
    Buffer buffer = buffer_from_text(snapshot.bytes);
    buffer.disk_path = std::move(snapshot.final_path);
    buffer.disk_identity = snapshot.identity;
    return buffer;
}

}  // namespace

std::expected<Buffer, IoError> load_buffer_from_path(const std::filesystem::path& path) {
    auto display = canonical_display(path);
    if (!display) return std::unexpected(display.error());
    auto snapshot = read_worktree_file_snapshot(*display);
    if (!snapshot) return std::unexpected(to_io_error(snapshot.error()));
    auto buffer = buffer_from_snapshot(std::move(*snapshot));
    if (buffer) buffer->path = path;
    return buffer;
}

std::expected<Buffer, IoError> open_or_create_buffer(const std::filesystem::path& path) {
    auto loaded = load_buffer_from_path(path);
    if (loaded || loaded.error().kind != IoErrorKind::NotFound) return loaded;
    auto resolved = resolve_worktree_file_path(path);
    if (!resolved) return std::unexpected(to_io_error(resolved.error()));
    Buffer buffer = new_empty_buffer();
    buffer.path = std::move(*resolved);
    buffer.is_new_file = true;
    return buffer;
}

std::expected<Buffer, IoError> open_startup_file(const std::filesystem::path& path) {
    return open_or_create_buffer(path);
}

std::expected<Buffer, IoError> open_path_in_new_buffer(const std::filesystem::path& path,
                                                       const std::filesystem::path& root) {
    auto root_display = canonical_display(root);
    if (!root_display) return std::unexpected(root_display.error());
    auto snapshot = read_worktree_file_snapshot(path);
    if (!snapshot) return std::unexpected(to_io_error(snapshot.error()));
    if (!path_starts_with(snapshot->final_path, *root_display))
        return std::unexpected(IoError::custom(
            IoErrorKind::PermissionDenied, "resolved path " + snapshot->final_path.string() +
                                               " escapes repository root " + root_display->string()));
    auto final_path = snapshot->final_path;
    auto buffer = buffer_from_snapshot(std::move(*snapshot));
    if (buffer) buffer->path = std::move(final_path);
    return buffer;
}

}  // namespace nembra::core
