#pragma once
// A fresh folder under the system's temporary folder, removed with all it holds at scope end.
// std::filesystem alone, so that the same tests build on every system.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/testing/scoped_directory.hpp"

namespace nembra::platform::testing {

class ScratchFolder : public test_support::ScopedDirectory {
public:
    ScratchFolder() : ScopedDirectory(make()) {}

private:
    static std::filesystem::path make() {
        std::random_device seed;
        std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto candidate = std::filesystem::temp_directory_path() / ("nembra-platform-" + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) return candidate;
        }
        std::abort();
    }
};

inline std::string read_file(const std::filesystem::path& p) { return test_support::read_whole_file(p); }

}  // namespace nembra::platform::testing
