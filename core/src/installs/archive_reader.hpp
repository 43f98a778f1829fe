#pragma once
// Reading the entries of a downloaded archive with libarchive, one at a time: a ZIP archive (its
// central directory), a gzip-compressed tar stream, or a single gzip-compressed file. Only
// reading: what may be written where is the caller's decision. xz is never enabled.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/src/handle.hpp"

namespace nembra::core {

enum class ArchiveFormat { Zip, TarGz, Gzip };

enum class ArchiveEntryType { File, Directory, Symlink, Hardlink, Other };

struct ArchiveEntryHead {
    std::string path;  // as stored
    ArchiveEntryType type = ArchiveEntryType::File;
    bool executable = false;  // any execute bit in the stored mode
};

class ArchiveReader {
public:
    // Reads the open file `fd` (kept open by the reader); the library's error text when it is
    // not that format.
    static std::expected<ArchiveReader, std::string> open(platform::UniqueHandle fd, ArchiveFormat format);
    ArchiveReader(ArchiveReader&&) noexcept;
    ArchiveReader& operator=(ArchiveReader&&) noexcept;
    ~ArchiveReader();

    // The next entry, none after the last one.
    std::expected<std::optional<ArchiveEntryHead>, std::string> next();
    // Bytes of the current entry's data; 0 at its end. Decompression and checksum failures are
    // errors.
    std::expected<std::size_t, std::string> read(std::span<char> buffer);

private:
    struct Handle;
    explicit ArchiveReader(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace nembra::core
