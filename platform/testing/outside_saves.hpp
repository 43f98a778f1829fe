#pragma once
// What another program's save does to a file: a new file object moved over its name.

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/src/fs_sync.hpp"

namespace nembra::platform::test_support {

// Moves `from` over `to`; true once moved. Where the system moves nothing over a file someone
// holds open (Wine 8), it is tried again for a while, since a watcher under test opens the file
// now and then to look at it.
inline bool move_over_as_another_program(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        if (move_replace_durable(from, to)) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace nembra::platform::test_support
