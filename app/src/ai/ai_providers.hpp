#pragma once
// The prompt providers of a run. Both are built once at set-up, whatever `[ai] provider` says:
// the Copilot command-line runner and the Claude provider (whose key probe runs only when it is
// the configured one). The configured kind chooses which of them an action asks.

#include "app/src/ai/claude_provider.hpp"
#include "app/src/config/config.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/ex_command.hpp"
#include "core/src/ai/ai_request.hpp"

namespace nembra::app {

// The Claude provider's settings from `[ai]`: the model and token limit, the Messages endpoint
// with its 10 s connect and 90 s whole-request limits. The two test-only keys point it at a
// local server and the authority that signed its certificate.
claude::ClaudeSettings claude_settings_from(const Config& config);

// The provider an action asks: the Copilot runner, the Claude provider, or none when disabled.
core::AiPromptProvider* configured_ai_provider(ServiceState& services, AiProvider provider);

}  // namespace nembra::app
