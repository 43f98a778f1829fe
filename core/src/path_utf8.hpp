#pragma once
// A path as UTF-8 text where it has one, for what must carry it as text (JSON, TOML, a
// command line): a name of bytes that are not UTF-8 (POSIX systems) or of ill-formed UTF-16
// (Windows) has none.

#include <filesystem>
#include <optional>
#include <string>

namespace nembra::core {

std::optional<std::string> path_utf8(const std::filesystem::path& path);

}  // namespace nembra::core
