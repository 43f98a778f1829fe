/*
 * Tries two known folders in turn and returns the first one the platform can name, without
 * creating it.
 */
#include "app/src/program/state_dir.hpp"

#include "platform/src/known_dirs.hpp"

namespace nembra::app {

std::optional<std::filesystem::path> resolve_state_directory() {
    if (auto state = platform::known_dir(platform::KnownDir::State)) return *state;
    if (auto data = platform::known_dir(platform::KnownDir::Data)) return *data;
    return std::nullopt;
}

}  // namespace nembra::app
