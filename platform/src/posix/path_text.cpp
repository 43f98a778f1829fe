/*
 * Makes a path from the text's bytes, with no conversion.
 */
#include "platform/src/path_text.hpp"

namespace nembra::platform {

std::filesystem::path text_path(std::string_view text) { return std::filesystem::path(std::string(text)); }

}  // namespace nembra::platform
