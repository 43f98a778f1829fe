#pragma once
// A new file with a unique name (prefix, random characters, suffix) for handing to another
// program: it lies in a directory of its own (mode 0700) under the system's temporary
// directory, is created 0600 without following links, and goes away with the directory when
// its owner is released.

#include <expected>
#include <filesystem>
#include <string_view>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// `$TMPDIR` when it is absolute, else /tmp; on Windows GetTempPathW's folder, and the private
// directory has an access list of the user alone.
std::filesystem::path system_temporary_directory();

class PrivateTemporaryFile {
public:
    // In `parent` (the system's temporary directory when empty).
    static std::expected<PrivateTemporaryFile, IoError> create(std::string_view prefix, std::string_view suffix,
                                                               const std::filesystem::path& parent = {});

    PrivateTemporaryFile(PrivateTemporaryFile&& other) noexcept;
    PrivateTemporaryFile& operator=(PrivateTemporaryFile&& other) noexcept;
    PrivateTemporaryFile(const PrivateTemporaryFile&) = delete;
    PrivateTemporaryFile& operator=(const PrivateTemporaryFile&) = delete;
    // Closes the file and removes it and its directory; a failure to remove is ignored.
    ~PrivateTemporaryFile();

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& directory() const { return directory_; }
    // Open for reading and writing.
    NativeHandle fd() const { return fd_.get(); }

private:
    PrivateTemporaryFile() = default;
    void remove();

    std::filesystem::path directory_;
    std::filesystem::path path_;
    UniqueHandle fd_;
};

}  // namespace nembra::platform
