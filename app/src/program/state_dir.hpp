#pragma once
// The per-user state directory: the platform's state folder, else the local data folder;
// none when neither can be determined.

#include <filesystem>
#include <optional>

namespace nembra::app {

std::optional<std::filesystem::path> resolve_state_directory();

}  // namespace nembra::app
