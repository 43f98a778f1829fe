#pragma once
// A fresh directory under the system temp folder, removed with everything in it at scope end.
// Header-only: benchmarks and fuzzers use it without the test-support library.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/testing/scoped_directory.hpp"

namespace nembra::testing {

class TempDir : public platform::test_support::ScopedDirectory {
public:
    TempDir() : ScopedDirectory(make()) {}

private:
    static std::filesystem::path make() {
        // A name nobody holds, made ours by creating it; private, as the tests expect. Six
        // characters, as short as tests that show paths on a small screen need.
        constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device seed;
        std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
        std::filesystem::path made;
        for (int attempt = 0; attempt < 100 && made.empty(); ++attempt) {
            std::string name = "nembra-test-";
            for (int i = 0; i < 6; ++i) name += letters[random() % letters.size()];
            auto candidate = std::filesystem::temp_directory_path() / name;

            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) made = candidate;
        }
        if (made.empty()) std::abort();
        std::filesystem::permissions(made, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        return made;
    }
};

inline std::string read_file(const std::filesystem::path& p) { return platform::test_support::read_whole_file(p); }

}  // namespace nembra::testing
