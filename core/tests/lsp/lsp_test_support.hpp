#pragma once
// Shared by the language-server tests: where the fake server is, and waiting for a condition
// with an upper bound (the bound only keeps a broken build from hanging; nothing is timed).

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace nembra::core::testing {

inline std::string fake_server() { return std::string(NEMBRA_BINARY_DIR) + "/tests/language_servers/fake_lsp_server"; }

inline bool eventually(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace nembra::core::testing
