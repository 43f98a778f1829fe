#include "platform/src/path_text.hpp"

#include "platform/src/windows/text.hpp"

namespace nembra::platform {

std::string path_text(const std::filesystem::path& path) { return narrow(path.native()); }

std::filesystem::path text_path(std::string_view text) { return std::filesystem::path(widen(text)); }

}  // namespace nembra::platform
