/*
 * Builds buffers from files by streaming a verified read into a rope, with every failure returned
 * as an IoError. One route resolves the path first and then reads it, and can fall back to an
 * empty new-file buffer. The other reads the path as given and then requires the result to lie
 * under a root. In both, disk_path and disk_identity come from the read itself, not from the name
 * asked for.
 */
#include "core/src/buffer_open.hpp"

#include <system_error>

#include "core/src/path_display.hpp"
#include "core/src/worktree_file.hpp"
#include "platform/src/path_text.hpp"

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

// The verified read, its blocks going straight into the rope: the file is held once.
std::expected<Buffer, IoError> read_buffer(const std::filesystem::path& path,
                                           const std::filesystem::path* root = nullptr) {
    RopeBuilder builder;
    auto read = read_worktree_file_blocks(path, [&](std::string_view block) { builder.append(block); });
    if (!read) return std::unexpected(to_io_error(read.error()));
    // The test uses the final path the read reports, so a name that leads elsewhere is judged by
    // where it ended up. It must come before final_path is moved into the buffer below.
    if (root && !path_starts_with(read->final_path, *root))
        return std::unexpected(IoError::custom(
            IoErrorKind::PermissionDenied, "resolved path " + platform::path_text(read->final_path) +
                                               " escapes repository root " + root->string()));
    // Text the rope refuses shows up here, once all blocks are in, and becomes an invalid-data
    // error.
    auto rope = std::move(builder).finish();
    if (!rope) return std::unexpected(IoError::custom(IoErrorKind::InvalidData, rope.error().message()));
    Buffer buffer(std::move(*rope));
    buffer.disk_path = std::move(read->final_path);
    buffer.disk_identity = read->identity;
    return buffer;
}

}  // namespace

std::expected<Buffer, IoError> load_buffer_from_path(const std::filesystem::path& path) {
    // Device names are refused before the file system is asked about the path.
    if (auto refused = device_name_refusal(path)) return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, *refused));
    auto display = canonical_display(path);
    if (!display) return std::unexpected(display.error());
    auto buffer = read_buffer(*display);
    // `path` keeps the caller's spelling while disk_path holds the resolved one: opening a link
    // "cfg" to "/home/real" leaves "cfg" here.
    if (buffer) buffer->path = path;
    return buffer;
}

std::expected<Buffer, IoError> open_or_create_buffer(const std::filesystem::path& path) {
    auto loaded = load_buffer_from_path(path);
    // Only not-found leads on to a new file. With any other error, an empty buffer would stand in
    // for a file that exists, and saving it could replace the contents.
    if (loaded || loaded.error().kind != IoErrorKind::NotFound) return loaded;
    // canonical() fails on a missing file, so the new buffer's path comes from this resolver
    // instead.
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
    auto buffer = read_buffer(path, &*root_display);
    // Unlike load_buffer_from_path, this shows the resolved path, the one that passed the root
    // check.
    if (buffer) buffer->path = buffer->disk_path;
    return buffer;
}

}  // namespace nembra::core
