#pragma once
// One buffer per file. Every way of opening a file asks here first: the open buffer that holds
// the file is reused, and only when none does is the file read into a new buffer. Two copies of
// one file would drift apart, each refusing the other's saves.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "core/src/buffer.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

// The open buffer holding the file at `path`: the first with unsaved edits, else the first.
// Where both exist on disk the file objects decide (device and inode, so links, hard links and
// other spellings of the path agree); otherwise the absolute paths with `.`, `..` and the links
// of existing parents resolved.
std::optional<std::size_t> find_buffer_for_file(std::span<const Buffer> buffers, const std::filesystem::path& path);

struct BufferOpening {
    bool create_missing = false;  // a missing file gives an empty new-file buffer bound to the path
    std::optional<std::filesystem::path> root;  // the file must resolve inside this directory
};

struct OpenedBuffer {
    std::size_t index = 0;  // into the buffer list
    bool loaded = false;    // read now (appended), rather than found open
};

// The open buffer of the file, or the file read into a new buffer appended to the list. A read
// that fails leaves the list as it was.
std::expected<OpenedBuffer, platform::IoError> find_or_open_buffer(std::vector<Buffer>& buffers,
                                                                   const std::filesystem::path& path,
                                                                   const BufferOpening& opening = {});

}  // namespace nembra::core
