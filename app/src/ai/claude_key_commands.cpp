/*
 * Starts a key store or removal on a worker and leaves its receiver in
 * `services.claude_credential`, which a later poll turns into status text. A filled slot refuses a
 * further command, so polling has to go on until it returns a text; that call also frees the slot.
 */
#include "app/src/ai/claude_key_commands.hpp"

#include "app/src/ai/claude_provider.hpp"
#include "app/src/editor/command_services.hpp"
#include "app/src/editor/service_state.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {

std::string run_claude_key_command(ServiceState& services, ClaudeKeyCommand command) {
    if (services.claude_credential) return "E: a Claude credential update is already in progress";
    if (!services.claude) return "E: the Claude provider is not available";
    auto start = [&]() -> std::expected<platform::Receiver<claude::ClaudeCredentialOutcome>, std::string> {
        if (command == ClaudeKeyCommand::Logout) return claude::spawn_claude_key_remove(*services.claude);
        auto text = read_system_clipboard(run_loop_clipboard(services));
        if (!text) return std::unexpected(text.error());
        // This copies the trimmed text into the worker's own string before returning, so
        // overwriting `text` on the next line can't change the key being stored.
        auto stored = claude::spawn_claude_key_store(*services.claude, *text);
        text->assign(text->size(), '\0');  // the store worker holds the only copy now
        return stored;
    };
    auto started = start();
    if (!started) return "E: " + started.error();
    if (services.wakeup) started->set_waker(services.wakeup);
    services.claude_credential = std::move(*started);
    return command == ClaudeKeyCommand::Login ? "Storing Claude API key in the OS keychain…"
                                              : "Removing Claude API key from the OS keychain…";
}

std::optional<std::string> take_claude_credential_outcome(ServiceState& services, AiProvider configured) {
    if (!services.claude_credential) return std::nullopt;
    // Just `Empty` keeps the slot; another receive error means no outcome will come, and is
    // reported below as a stopped worker.
    auto outcome = services.claude_credential->try_recv();
    if (!outcome && outcome.error() == platform::RecvError::Empty) return std::nullopt;
    services.claude_credential.reset();
    if (!outcome) return "E: Claude credential worker stopped unexpectedly";
    // Failure is looked at before `removed`, because the remove worker sets `removed` even when
    // the removal failed.
    if (outcome->failure) return "E: " + *outcome->failure;
    if (outcome->removed) return "Claude API key removed from the OS keychain";
    if (configured == AiProvider::Claude) return "Claude API key stored in the OS keychain";
    return "Claude API key stored; set [ai] provider = \"claude\" to use it";
}

}  // namespace nembra::app
