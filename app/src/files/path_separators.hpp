#pragma once
// The characters that end a component in a path's text: '/' on POSIX systems, where '\' is an
// ordinary character of a name, and both '/' and '\' on Windows.

#include <filesystem>
#include <string_view>

namespace nembra::app {

inline constexpr std::string_view path_separators =
    std::filesystem::path::preferred_separator == '/' ? std::string_view("/") : std::string_view("/\\");

}  // namespace nembra::app
