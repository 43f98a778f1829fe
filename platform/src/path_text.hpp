#pragma once
// A path as the program's text and back. On POSIX systems a name is bytes and stays those
// bytes, whatever their encoding; on Windows a name is UTF-16 and the program's text is UTF-8.

#include <filesystem>
#include <string>
#include <string_view>

namespace nembra::platform {

// The text of `path`: its own bytes on POSIX systems (the path's own string, no copy), its
// UTF-8 on Windows. Bind it as `const auto&` to keep the POSIX form free.
#ifdef _WIN32
std::string path_text(const std::filesystem::path& path);
#else
inline const std::string& path_text(const std::filesystem::path& path) { return path.native(); }
#endif

// Whether `path_text` gives the name itself: always on POSIX systems, where the text is the
// bytes (UTF-8 or not); on Windows unless the name holds half a surrogate pair, which no UTF-8
// can carry (the text has U+FFFD in its place).
#ifdef _WIN32
bool path_text_is_exact(const std::filesystem::path& path);
#else
inline bool path_text_is_exact(const std::filesystem::path&) { return true; }
#endif

// The characters that end a component in a path's text: '/' on POSIX systems, where '\' is an
// ordinary character of a name, and both '/' and '\' on Windows.
inline constexpr std::string_view path_separators =
    std::filesystem::path::preferred_separator == '/' ? std::string_view("/") : std::string_view("/\\");

// The path `text` names: the same bytes on POSIX systems, its UTF-16 on Windows.
std::filesystem::path text_path(std::string_view text);

}  // namespace nembra::platform
