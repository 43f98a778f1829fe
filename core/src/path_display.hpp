#pragma once
// How paths are shown to the user and compared in display form.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nembra::core {

// The path without a leading Windows verbatim prefix: `\\?\UNC\srv\x` becomes `\\srv\x` and
// `\\?\C:\x` becomes `C:\x`; every other path is unchanged. POSIX paths never carry the prefix,
// so on them this is the identity.
std::string strip_verbatim_prefix(std::string_view path);
std::filesystem::path strip_verbatim_prefix(const std::filesystem::path& path);

// Whether a file name is one Windows gives to a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9), in
// any case and with any extension: there it opens the device, never a file of that name.
bool is_windows_device_name(std::string_view file_name);
// Where `\` separates (Windows), the error text for a path whose last part is a device name;
// nothing on POSIX systems, where such a name is a file like any other.
std::optional<std::string> device_name_refusal(const std::filesystem::path& path);

}  // namespace nembra::core
