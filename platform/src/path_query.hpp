#pragma once
// Questions about a path that follow symbolic links: its canonical form, which file object it
// names, whether it names a regular file, whether that file may be run; and the search of a
// `PATH` value for a program.
// Every program lookup of the editor goes through `search_path`.
// On Windows a program is a regular file with an extension of PATHEXT's, and `PATH` is
// separated by ';' with entries that may be quoted.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// The absolute path with every link and `.`/`..` resolved; the path must exist.
std::expected<std::filesystem::path, IoError> canonical_path(const std::filesystem::path& path);

// The file object a path names (links followed): equal for every name of one file, hard links
// included. Absent when nothing is there or it cannot be queried.
struct FileObjectKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileObjectKey&, const FileObjectKey&) = default;
};
std::optional<FileObjectKey> file_object_at(const std::filesystem::path& path);

// A regular file (links followed); false for anything else or when it cannot be queried.
bool names_regular_file(const std::filesystem::path& path);

// A regular file (links followed) that this process may execute.
bool names_executable_file(const std::filesystem::path& path);

struct PathSearch {
    std::optional<std::filesystem::path> found;    // the first executable candidate
    std::optional<std::filesystem::path> refused;  // the first regular file that cannot run
};

// `name` (a bare file name) in each absolute entry of the colon-separated `path_variable`, in
// order. Relative and empty entries are skipped, so the working directory never supplies a
// program. A regular file without run permission is remembered and the search goes on.
PathSearch search_path(std::string_view name, std::string_view path_variable);

}  // namespace nembra::platform
