#pragma once
// A key store in memory for the Claude tests: it counts reads, fails every call while
// `failure` is set, and holds stores back while `hold_stores` is set, so a test can see an
// operation still in flight.

#include <condition_variable>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/ai/claude_key_store.hpp"

namespace nembra::app::testing {

struct MemoryKeyStore final : claude::ClaudeKeyStore {
    std::mutex mutex;
    std::condition_variable released;
    std::optional<std::string> key;
    std::optional<std::string> failure;
    bool hold_stores = false;
    int reads = 0;

    std::expected<std::optional<std::string>, std::string> read_claude_api_key() override {
        std::lock_guard lock(mutex);
        ++reads;
        if (failure) return std::unexpected(*failure);
        return key;
    }
    std::expected<void, std::string> store_claude_api_key(std::string_view k) override {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return !hold_stores; });
        if (failure) return std::unexpected(*failure);
        key = std::string(k);
        return {};
    }
    std::expected<void, std::string> remove_claude_api_key() override {
        std::lock_guard lock(mutex);
        if (failure) return std::unexpected(*failure);
        key.reset();
        return {};
    }
    void release_stores() {
        {
            std::lock_guard lock(mutex);
            hold_stores = false;
        }
        released.notify_all();
    }
};

}  // namespace nembra::app::testing
