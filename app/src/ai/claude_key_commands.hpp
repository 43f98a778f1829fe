#pragma once
// `:claude login` and `:claude logout` in the run loop: the key is taken from the clipboard and
// handed to the store worker, never shown, logged or kept; the worker's outcome comes back
// through the credential slot, which holds at most one operation.

#include <optional>
#include <string>

#include "app/src/config/config.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "core/src/strong_typedef.hpp"

namespace nembra::app {

enum class ClaudeKeyCommand : std::uint8_t { Login, Logout };

// Starts the store (from the clipboard) or the removal; the status text to show.
std::string run_claude_key_command(ServiceState& services, ClaudeKeyCommand command);

// The slot's outcome once its worker has answered or gone, as the status text; nothing while
// it still works (the slot then stays).
std::optional<std::string> take_claude_credential_outcome(ServiceState& services, AiProvider configured);

}  // namespace nembra::app
