#pragma once
// Reading an open directory's entries in the order the file system keeps them, with each one's
// attributes and (for a reparse point) its tag, through a handle of its own, so that the caller's
// handle keeps its own place and stays usable.

#include <windows.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

struct RawDirectoryEntry {
    std::wstring_view name;  // valid until the next call
    DWORD attributes = 0;
    DWORD reparse_tag = 0;  // 0 when the listing does not say
};

class DirectoryReader {
public:
    // From the start of `dir`'s directory.
    static std::expected<DirectoryReader, IoError> open(NativeHandle dir);
    // The next entry, "." and ".." left out; nullopt at the end.
    std::expected<std::optional<RawDirectoryEntry>, IoError> next();

private:
    UniqueHandle handle_;
    std::vector<std::uint64_t> buffer_;
    std::size_t at_ = 0;  // byte offset of the next record; npos when the buffer is used up
    bool restart_ = true;
    bool end_ = false;
};

}  // namespace nembra::platform
