#pragma once
// Paths as the `file` URIs that language servers name documents by, and back. Pure text
// functions: they also take Windows forms (drive letters, backslashes) as text.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nembra::core {

// "file://" + the path with backslashes as slashes, percent-encoded except for letters, digits
// and "-._~/:", with one more "/" when the path does not start with one. Never fails.
std::string file_uri_from_path(const std::filesystem::path& path);

// The local path of a `file` URI (scheme in any case, host ignored, escapes decoded, UTF-8
// required, "/C:/x" read as "C:/x"); nothing for any other URI.
std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri);

}  // namespace nembra::core
