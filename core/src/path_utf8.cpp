/*
 * Gives a path's text only if the conversion loses nothing and the result is well-formed UTF-8;
 * otherwise the caller gets nullopt instead of altered text.
 */
#include "core/src/path_utf8.hpp"

#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

std::optional<std::string> path_utf8(const std::filesystem::path& path) {
    if (!platform::path_text_is_exact(path)) return std::nullopt;
    std::string text = platform::path_text(path);
    if (first_utf8_error(text)) return std::nullopt;
    return text;
}

}  // namespace nembra::core
