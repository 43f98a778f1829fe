#pragma once
// The Claude prompt provider: the record built once at start-up, the request that turns a
// prompt into one Messages API exchange on a worker of its own, and the credential workers
// behind :claude login and :claude logout. The key is read from the credential store for
// every request and never kept.

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "app/src/ai/claude_key_store.hpp"
#include "core/src/ai/ai_request.hpp"
#include "core/src/installs/https_get.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app::claude {

struct ClaudeSettings {
    std::string model;
    std::uint32_t max_tokens = 512;
    std::string endpoint;                  // the full HTTPS URL of the Messages endpoint
    core::HttpsClientSettings http;        // time limits; tests also name the CA to trust
};

// The one message of a store or remove worker.
struct ClaudeCredentialOutcome {
    std::optional<std::string> failure;
    bool removed = false;
};

class ClaudeProvider final : public core::AiPromptProvider {
public:
    ClaudeProvider(ClaudeSettings settings, std::shared_ptr<ClaudeKeyStore> key_store);

    std::expected<core::AiRequestHandle, core::AiRequestError> request(core::AiPrompt prompt) override;

    ClaudeSettings settings;
    std::shared_ptr<ClaudeKeyStore> key_store;
    std::shared_ptr<SharedKeyStatus> key_status;
    std::shared_ptr<std::atomic<std::uint64_t>> key_generation;
    std::shared_ptr<std::atomic<std::uint32_t>> pending_requests;
};

// The model and a copy of the key status, for the Health screen.
ClaudeKeyReport claude_key_status(const ClaudeProvider& provider);

// The provider; with `probe`, a worker reads the store once to learn whether a key is there
// (without, the status is Missing at once).
std::unique_ptr<ClaudeProvider> new_claude_provider(ClaudeSettings settings, std::shared_ptr<ClaudeKeyStore> key_store,
                                                    bool probe);

// The request: body built and size-checked here, a slot taken, the exchange on the worker
// "nembra-claude-request".
std::expected<core::AiRequestHandle, core::AiRequestError> build_claude_request(ClaudeProvider& provider,
                                                                                core::AiPrompt prompt);

// The key from the clipboard text (trimmed) stored by the worker "nembra-claude-keyring-store".
std::expected<platform::Receiver<ClaudeCredentialOutcome>, std::string> spawn_claude_key_store(
    ClaudeProvider& provider, std::string_view clipboard_text);
// The stored key removed by the worker "nembra-claude-keyring-remove".
std::expected<platform::Receiver<ClaudeCredentialOutcome>, std::string> spawn_claude_key_remove(
    ClaudeProvider& provider);

}  // namespace nembra::app::claude
