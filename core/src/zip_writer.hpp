#pragma once
// Writing a zip archive of in-memory entries (libarchive's zip writer).

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "platform/src/handle.hpp"

namespace nembra::core {

struct ZipEntry {
    std::string_view name;
    std::string_view content;
};

// Writes the entries, in order, each deflated at the default level (6) and dated 1980-01-01
// 00:00:00 (the earliest time a zip entry holds, so the bytes do not depend on the clock), to
// the open descriptor, which stays open. The error is the archive library's text.
std::expected<void, std::string> write_zip_archive(platform::NativeHandle fd, std::span<const ZipEntry> entries);

}  // namespace nembra::core
