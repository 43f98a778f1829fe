#pragma once
// Bytes held in an anonymous in-memory file, for a library that reads its data only from a file
// name: the name `path()` gives opens the same bytes for as long as the MemoryFile lives, and
// nothing is ever written to a disk.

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

private:
    UniqueHandle fd_;
    std::string path_;
};

}  // namespace nembra::platform
