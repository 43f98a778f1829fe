#pragma once
// Starting the Copilot client on the user's word: the `[copilot]` launcher the run keeps, and
// the `:copilot` command.

#include <filesystem>
#include <optional>
#include <string>

#include "app/src/config/config.hpp"
#include "app/src/services/copilot_client.hpp"

namespace nembra::app {

CopilotLaunch copilot_launch_of(const Config& config);

// `:copilot`: starts a client when there is none and says how it went; an existing client, in
// whatever state, is left alone.
std::string enable_copilot_service(std::optional<CopilotClient>& slot, const CopilotLaunch& launch,
                                   const std::filesystem::path& directory, core::LspClientOptions options);

}  // namespace nembra::app
