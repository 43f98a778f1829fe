/*
 * Finds the per-user directories by the XDG rules: the XDG variable first, then a default below
 * HOME, with the application's own name added last. The paths are only put together; nothing here
 * creates them or checks that they exist.
 */
#include "platform/src/known_dirs.hpp"

#include <cstdlib>

namespace nembra::platform {
namespace {

struct DirSpec {
    const char* variable;
    const char* home_default;
};

DirSpec spec(KnownDir which) {
    switch (which) {
        case KnownDir::Config: return {"XDG_CONFIG_HOME", ".config"};
        case KnownDir::State: return {"XDG_STATE_HOME", ".local/state"};
        case KnownDir::Data: return {"XDG_DATA_HOME", ".local/share"};
        case KnownDir::Cache: return {"XDG_CACHE_HOME", ".cache"};
    }
    // Reached only by a value outside the four enumerators, which is treated as Config.
    return {"XDG_CONFIG_HOME", ".config"};
}

// Unset, empty and relative values all count as missing.
bool usable(const char* value) { return value != nullptr && value[0] == '/'; }

}  // namespace

std::expected<std::filesystem::path, KnownDirUnavailable> known_dir_from(
    KnownDir which, const char* xdg_value, const char* home_value) {
    if (usable(xdg_value)) return std::filesystem::path(xdg_value) / kAppDirName;
    // With HOME=/home/me and no usable XDG value, Config gives /home/me/.config followed by
    // kAppDirName.
    if (usable(home_value))
        return std::filesystem::path(home_value) / spec(which).home_default / kAppDirName;
    return std::unexpected(KnownDirUnavailable{which});
}

std::expected<std::filesystem::path, KnownDirUnavailable> known_dir(KnownDir which) {
    return known_dir_from(which, std::getenv(spec(which).variable), std::getenv("HOME"));
}

std::optional<std::filesystem::path> home_directory() {
    const char* home = std::getenv("HOME");
    if (!usable(home)) return std::nullopt;
    return std::filesystem::path(home);
}

}  // namespace nembra::platform
