#pragma once
// Bytes held in an anonymous in-memory file, for a library that reads its data only from a file
// name: the name `path()` gives opens the same bytes for as long as the MemoryFile lives, and
// nothing is ever written to a disk. Windows has no anonymous file with a name: there it is a
// temporary file (kept in memory by the cache while memory allows) in a directory of the
// user's own, removed with the MemoryFile; `path()` has the \\?\ form, which the libraries
// read as UTF-8.

#include <expected>
#include <string>
#include <string_view>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

class MemoryFile {
public:
    // `name` only labels the file for the system's tools; it is not a path.
    static std::expected<MemoryFile, IoError> create(std::string_view name, std::string_view bytes);

    const std::string& path() const { return path_; }

    MemoryFile(MemoryFile&& other) noexcept;
    MemoryFile& operator=(MemoryFile&& other) noexcept;
    ~MemoryFile();

private:
    MemoryFile() = default;
    UniqueHandle fd_;
    std::string path_;
};

}  // namespace nembra::platform
