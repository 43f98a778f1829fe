#pragma once
// A configured command (a bare name or a path) turned into the one file to start, or a reason
// the user can act on. Only absolute PATH entries are searched.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace nembra::app {

std::expected<std::filesystem::path, std::string> find_executable_on_path(std::string_view command);

}  // namespace nembra::app
