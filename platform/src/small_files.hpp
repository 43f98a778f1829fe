#pragma once
// Reading a small outside file whole, reading a file line by line, and appending to a
// private file (mode 0600 in directories created 0700). Reads never block on a FIFO or device.
// On Windows the private directories carry an access list of the current user alone, which
// what is made in them inherits.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// The whole content of a regular file (symlinks followed); a directory gives IsADirectory, any
// other non-regular file InvalidInput, and a file over `max_bytes` FileTooLarge.
std::expected<std::string, IoError> read_small_file(const std::filesystem::path& path, size_t max_bytes);

// The same for entry `name` of an open directory, refusing a symbolic link (ELOOP).
std::expected<std::string, IoError> read_small_file_at(NativeHandle dir_fd, const char* name, size_t max_bytes);

// At most the first `max_bytes` of a regular file (symlinks followed), however large it is.
std::expected<std::string, IoError> read_file_prefix(const std::filesystem::path& path, size_t max_bytes);

// The open behind the reads above, for callers that tell an open failure from a read failure:
// a regular file (symlinks followed) opened for reading without blocking on a FIFO; a
// directory gives IsADirectory, any other non-regular file InvalidInput.
std::expected<UniqueHandle, IoError> open_regular_for_read(const std::filesystem::path& path);
// At most `max_bytes` from the descriptor's offset, retrying interrupted reads.
std::expected<std::string, IoError> read_at_most(NativeHandle fd, size_t max_bytes);

// Calls `line` for each LF-ended line (LF and one CR before it removed; a last line without LF
// too). A line longer than `max_line` is passed as `overlong` with its first `max_line` bytes.
// An open failure is returned; a read failure mid-file ends the walk and is returned.
std::expected<void, IoError> read_file_lines(const std::filesystem::path& path, size_t max_line,
                                             const std::function<void(std::string_view line, bool overlong)>& line);

// Creates the directory and its missing ancestors with mode 0700.
std::expected<void, IoError> create_private_dirs(const std::filesystem::path& dir);

// Appends `bytes` to the file, creating it with mode 0600 (and its directories with 0700);
// the file is opened and closed again for this one write and a symlink in its place is refused.
std::expected<void, IoError> append_private_file(const std::filesystem::path& path, std::string_view bytes);

// The same file kept open between appends, for a writer that appends often. It is opened again
// by its name once it has been removed, and after a failed write.
class PrivateAppender {
public:
    explicit PrivateAppender(std::filesystem::path path) : path_(std::move(path)) {}
    std::expected<void, IoError> append(std::string_view bytes);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    UniqueHandle fd_;
};

}  // namespace nembra::platform
