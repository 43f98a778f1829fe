#pragma once
// What the file system says about one open file: enough to tell whether a path still names the
// same file object with the same content and attached state.
// On Windows: the volume serial number and the file index; no generation (NTFS renumbers a
// reused file record's sequence, the index's top bits); st_mode's type values from the
// attributes and the handle's type; mode 0666, 0444 when read-only, 0777 for a directory; the
// change time for st_ctim; no links while a delete is pending.

#include <cstdint>
#include <expected>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

struct FileIdentity {
    std::uint64_t device = 0;      // st_dev
    std::uint64_t inode = 0;       // st_ino
    std::uint64_t generation = 0;  // inode generation, else birth time in ns, else 0
    std::uint32_t file_type = 0;   // st_mode & S_IFMT
    std::uint32_t mode = 0;        // permission bits (st_mode & 07777)
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;  // st_mtim
    std::int64_t changed_ns = 0;   // st_ctim: moves on any metadata change, writes included
    std::uint32_t link_count = 0;

    bool is_regular() const;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of an open descriptor (fstat, plus the generation where it can be had).
std::expected<FileIdentity, IoError> query_file_identity(NativeHandle fd);

}  // namespace nembra::platform
