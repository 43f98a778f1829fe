#pragma once
// A path as the program's text and back. On POSIX systems a name is bytes and stays those
// bytes, whatever their encoding; on Windows a name is UTF-16 and the program's text is UTF-8.

#include <filesystem>
#include <string>
#include <string_view>

namespace nembra::platform {

// The text of `path`: its own bytes on POSIX systems, its UTF-8 on Windows.
std::string path_text(const std::filesystem::path& path);

// The path `text` names: the same bytes on POSIX systems, its UTF-16 on Windows.
std::filesystem::path text_path(std::string_view text);

}  // namespace nembra::platform
