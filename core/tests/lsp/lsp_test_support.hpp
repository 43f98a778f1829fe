#pragma once
// Shared by the language-server tests: where the fake server is, and waiting for a condition
// with an upper bound (the bound only keeps a broken build from hanging; nothing is timed).

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/src/path_text.hpp"

namespace nembra::core::testing {

// The build directory's path has no drive on Windows, which a program path must have there:
// made absolute, it takes the working directory's.
inline std::string built_program(const std::string& relative) {
    return platform::path_text(std::filesystem::absolute(std::string(NEMBRA_BINARY_DIR) + "/" + relative +
                                                         NEMBRA_EXECUTABLE_SUFFIX));
}

inline std::string fake_server() { return built_program("tests/language_servers/fake_lsp_server"); }

inline bool eventually(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace nembra::core::testing
