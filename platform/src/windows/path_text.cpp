/*
 * Converts paths to and from narrow text through narrow and widen, and checks whether a path's
 * native units are well-formed UTF-16, with each surrogate in a pair.
 */
#include "platform/src/path_text.hpp"

#include "platform/src/windows/text.hpp"

namespace nembra::platform {

std::string path_text(const std::filesystem::path& path) { return narrow(path.native()); }

bool path_text_is_exact(const std::filesystem::path& path) {
    const std::wstring& units = path.native();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const wchar_t unit = units[i];
        // A low surrogate met here has no high one before it, since the second unit of a valid
        // pair is skipped below.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
            ++i;
        }
    }
    return true;
}

std::filesystem::path text_path(std::string_view text) { return std::filesystem::path(widen(text)); }

}  // namespace nembra::platform
