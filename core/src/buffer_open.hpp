#pragma once
// Turning a path into a new Buffer: canonical name, a verified read of the file, a UTF-8 check
// and the buffer bound to the file's final path and identity. A missing file gives an empty
// buffer marked as a new file, so that saving creates it. Opening never picks a language,
// never touches the buffer list and never looks for a buffer already open: callers do that.
//
// A symbolic link named here is followed by the canonicalisation, so the buffer reads (and
// `disk_path` names) the link's target: a dotfile that is a link stays editable. The verified
// read itself refuses links, which is why the canonical path is what is read.

#include <expected>
#include <filesystem>

#include "core/src/buffer.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

// Fails with the not-found error of canonicalisation for a missing file, the converted
// worktree error for a file that cannot be read safely, and an invalid-data error naming the
// first bad sequence for text that is not UTF-8.
std::expected<Buffer, platform::IoError> load_buffer_from_path(const std::filesystem::path& path);

// Loads the file; a missing file (in an existing directory) becomes an empty new-file buffer.
std::expected<Buffer, platform::IoError> open_or_create_buffer(const std::filesystem::path& path);
// The same, for the file named on the command line at start-up.
std::expected<Buffer, platform::IoError> open_startup_file(const std::filesystem::path& path);

// Loads a file that must lie inside `root` once every link is resolved.
std::expected<Buffer, platform::IoError> open_path_in_new_buffer(const std::filesystem::path& path,
                                                                 const std::filesystem::path& root);

}  // namespace nembra::core
