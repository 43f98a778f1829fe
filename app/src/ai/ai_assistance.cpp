#include "app/src/ai/ai_assistance.hpp"

namespace nembra::app {

std::optional<CopilotClient> start_copilot_server(const Config& config) {
    if (!config.copilot_enabled) return std::nullopt;
    return CopilotClient(config.copilot_command, config.copilot_args);
}

}  // namespace nembra::app
