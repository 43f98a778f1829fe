/*
 * Turns Windows path forms into what a user expects to read, and recognizes names reserved for
 * devices. The checks work on text, and the overloads taking a path convert through the platform's
 * path text functions.
 */
#include "core/src/path_display.hpp"

#include "platform/src/path_text.hpp"

namespace nembra::core {

std::string strip_verbatim_prefix(std::string_view path) {
    constexpr std::string_view unc = R"(\\?\UNC\)";
    constexpr std::string_view plain = R"(\\?\)";
    // Must come before the plain prefix, which also starts a UNC path: tested second,
    // `\\?\UNC\srv\x` would become `UNC\srv\x`.
    if (path.starts_with(unc)) return std::string(R"(\\)") + std::string(path.substr(unc.size()));
    if (path.starts_with(plain)) return std::string(path.substr(plain.size()));
    return std::string(path);
}

std::filesystem::path strip_verbatim_prefix(const std::filesystem::path& path) {
    return platform::text_path(strip_verbatim_prefix(std::string_view(platform::path_text(path))));
}

bool is_windows_device_name(std::string_view file_name) {
    // Cuts at the first dot, so `nul.tar.gz` gives `nul`; without a dot, find returns npos and the
    // whole name is kept.
    std::string stem(file_name.substr(0, file_name.find('.')));
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    // The length test comes first, so stem[3] exists; `COM0` and `COM10` are not matched.
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

std::optional<std::string> device_name_refusal(const std::filesystem::path& path) {
    if (platform::path_separators.find('\\') == std::string_view::npos) return std::nullopt;
    const std::string name = platform::path_text(path.filename());
    if (!is_windows_device_name(name)) return std::nullopt;
    return name + " is a device name that Windows reserves, not a file";
}

}  // namespace nembra::core
