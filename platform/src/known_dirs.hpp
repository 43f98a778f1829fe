#pragma once
// The per-user folders of the application: on Linux the XDG base directories, on Windows the
// known folders of roaming and local application data; `nembra` subfolders.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace nembra::platform {

enum class KnownDir { Config, State, Data, Cache };

struct KnownDirUnavailable {
    KnownDir which;
    std::string text() const;  // "<kind> directory is unavailable"
};

// Linux: `$XDG_<KIND>_HOME/nembra`, else the default under `$HOME`. Relative values are ignored,
// as the XDG rules say; with neither an absolute variable nor a home the folder is unavailable.
// Windows: `nembra\config` in the roaming application data, `nembra\data` (data and state, which
// Windows has no folder of its own for) and `nembra\cache` in the local one; unavailable unless
// both known folders resolve.
std::expected<std::filesystem::path, KnownDirUnavailable> known_dir(KnownDir which);

#ifndef _WIN32
// The same lookup over explicit values, for tests and for callers that hold the environment.
std::expected<std::filesystem::path, KnownDirUnavailable> known_dir_from(
    KnownDir which, const char* xdg_value, const char* home_value);
#endif

// The user's home directory (`$HOME` when it is absolute; the profile folder on Windows), for
// showing paths under it short.
std::optional<std::filesystem::path> home_directory();

inline constexpr std::string_view kAppDirName = "nembra";

}  // namespace nembra::platform
