#pragma once
// How paths are shown to the user and compared in display form.

#include <filesystem>
#include <string>
#include <string_view>

namespace nembra::core {

// The path without a leading Windows verbatim prefix: `\\?\UNC\srv\x` becomes `\\srv\x` and
// `\\?\C:\x` becomes `C:\x`; every other path is unchanged. POSIX paths never carry the prefix,
// so on them this is the identity.
std::string strip_verbatim_prefix(std::string_view path);
std::filesystem::path strip_verbatim_prefix(const std::filesystem::path& path);

}  // namespace nembra::core
