/*
 * Takes the launch settings from the configuration and starts a client in the caller's slot,
 * reporting the outcome as text for the user.
 */
#include "app/src/copilot/copilot_service.hpp"

namespace nembra::app {

CopilotLaunch copilot_launch_of(const Config& config) {
    return CopilotLaunch{config.copilot_command, config.copilot_args, config.copilot_enabled, config.copilot_managed};
}

std::string enable_copilot_service(std::optional<CopilotClient>& slot, const CopilotLaunch& launch,
                                   const std::filesystem::path& directory, core::LspClientOptions options) {
    if (slot) {
        // A client that failed to start or whose server has gone is replaced, so `:copilot` can retry.
        if (!std::holds_alternative<copilot_status::Stopped>(copilot_status_snapshot(*slot).connection))
            return "Copilot service is already enabled";
        // The old client is handed over for shutdown and the slot emptied before a new one starts,
        // so two clients never share it.
        shutdown_copilot_server(std::move(*slot));
        slot.reset();
    }
    slot = start_copilot_server(launch, directory, std::move(options));
    // A failed start shows up only in the status. The stopped client stays in the slot, and the
    // next call replaces it.
    const CopilotStatus status = copilot_status_snapshot(*slot);
    if (const auto* stopped = std::get_if<copilot_status::Stopped>(&status.connection))
        return "E: " + stopped->message;
    return "Copilot service enabled; use :health to inspect or sign in";
}

}  // namespace nembra::app
