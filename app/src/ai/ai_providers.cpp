/*
 * Turns the configuration into the Claude provider's settings and picks the provider object for a
 * configured kind.
 */
#include "app/src/ai/ai_providers.hpp"

#include "app/src/ai/claude_provider.hpp"
#include "app/src/editor/service_state.hpp"
#include "core/src/ai/ai_request.hpp"
#include "core/src/ai/claude_messages.hpp"

namespace nembra::app {

claude::ClaudeSettings claude_settings_from(const Config& config) {
    claude::ClaudeSettings settings;
    settings.model = config.ai_model;
    settings.max_tokens = config.ai_max_tokens;
    // Without the test key the standard Messages endpoint is used.
    settings.endpoint = config.ai_test_claude_endpoint.value_or(std::string(core::kClaudeMessagesEndpoint));
    settings.http = core::claude_client_settings();
    if (config.ai_test_claude_ca_file) settings.http.trusted_ca_file = *config.ai_test_claude_ca_file;
    return settings;
}

// The pointer is borrowed: `services` keeps ownership, so it must outlive the use. It is also null
// when the chosen provider's slot is empty.
core::AiPromptProvider* configured_ai_provider(ServiceState& services, AiProvider provider) {
    switch (provider) {
        case AiProvider::Copilot: return services.copilot_cli.get();
        case AiProvider::Claude: return services.claude.get();
        case AiProvider::Disabled: break;
    }
    return nullptr;
}

}  // namespace nembra::app
