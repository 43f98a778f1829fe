#include "core/src/path_display.hpp"

#include "platform/src/path_text.hpp"

namespace nembra::core {

std::string strip_verbatim_prefix(std::string_view path) {
    constexpr std::string_view unc = R"(\\?\UNC\)";
    constexpr std::string_view plain = R"(\\?\)";
    if (path.starts_with(unc)) return std::string(R"(\\)") + std::string(path.substr(unc.size()));
    if (path.starts_with(plain)) return std::string(path.substr(plain.size()));
    return std::string(path);
}

std::filesystem::path strip_verbatim_prefix(const std::filesystem::path& path) {
    return platform::text_path(strip_verbatim_prefix(std::string_view(platform::path_text(path))));
}

}  // namespace nembra::core
