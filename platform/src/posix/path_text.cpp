#include "platform/src/path_text.hpp"

namespace nembra::platform {

std::string path_text(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path text_path(std::string_view text) { return std::filesystem::path(std::string(text)); }

}  // namespace nembra::platform
