#pragma once
// Where the Claude API key lives: the desktop's credential store, never a file of ours, never
// an argument, never the log. Everything reads, stores and removes the key through this
// interface; each call blocks on the store, so only worker threads make them.

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/services/claude_key_status.hpp"

namespace nembra::app::claude {

class ClaudeKeyStore {
public:
    virtual ~ClaudeKeyStore() = default;
    // The stored key, or nothing when none is stored, or the failure text.
    virtual std::expected<std::optional<std::string>, std::string> read_claude_api_key() = 0;
    virtual std::expected<void, std::string> store_claude_api_key(std::string_view key) = 0;
    // Removing a key that is not there succeeds.
    virtual std::expected<void, std::string> remove_claude_api_key() = 0;
};

// The key store over the Secret Service (service "nembra", user "anthropic-api-key").
std::shared_ptr<ClaudeKeyStore> os_keychain_key_store();

// One status value behind one lock; readers copy it out, writers replace it whole.
class SharedKeyStatus {
public:
    explicit SharedKeyStatus(ClaudeKeyStatus initial) : value_(std::move(initial)) {}
    ClaudeKeyStatus get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void store_shared_status(ClaudeKeyStatus value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    ClaudeKeyStatus value_;
};

// The status a read of the store gives: Available for a key that is not blank.
ClaudeKeyStatus key_status_from_read(const std::expected<std::optional<std::string>, std::string>& read);

}  // namespace nembra::app::claude
