/*
 * Keeps the Claude key in the desktop's credential store through the platform's secret calls, all
 * made with one fixed address. Each method turns a platform error into a sentence naming the step
 * that failed, so callers can show the text as it is.
 */
#include "app/src/ai/claude_key_store.hpp"
#include "platform/src/secret_store.hpp"

namespace nembra::app::claude {
namespace {

// Reading, storing and removing share this address; with a changed value, a key stored earlier
// would no longer be found.
const platform::SecretAddress kAddress{"nembra", "anthropic-api-key"};

std::string failure_text(const platform::SecretError& error) {
    switch (error.step) {
        case platform::SecretStep::Access: return "could not access the OS keychain: " + error.text;
        case platform::SecretStep::Read: return "could not read the Claude API key: " + error.text;
        case platform::SecretStep::Store: return "could not store the Claude API key: " + error.text;
        case platform::SecretStep::Remove: return "could not remove the Claude API key: " + error.text;
    }
    // Serves a step the switch does not name.
    return error.text;
}

// Keeps no state: every call reaches the store anew.
class OsKeychainKeyStore final : public ClaudeKeyStore {
public:
    std::expected<std::optional<std::string>, std::string> read_claude_api_key() override {
        auto read = platform::read_secret(kAddress);
        if (!read) return std::unexpected(failure_text(read.error()));
        // An absent key passes through as an empty optional inside a successful result, so callers
        // can tell it from a failed read.
        return std::move(*read);
    }
    std::expected<void, std::string> store_claude_api_key(std::string_view key) override {
        auto stored = platform::store_secret(kAddress, key, "nembra Anthropic API key");
        if (!stored) return std::unexpected(failure_text(stored.error()));
        return {};
    }
    std::expected<void, std::string> remove_claude_api_key() override {
        auto removed = platform::remove_secret(kAddress);
        if (!removed) return std::unexpected(failure_text(removed.error()));
        return {};
    }
};

}  // namespace

std::shared_ptr<ClaudeKeyStore> os_keychain_key_store() { return std::make_shared<OsKeychainKeyStore>(); }

}  // namespace nembra::app::claude
