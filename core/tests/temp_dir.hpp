#pragma once
// A fresh directory under the system temp folder, removed with everything in it at scope end.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace nembra::testing {

class TempDir {
public:
    TempDir() {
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
        // Canonical, so that final paths read back from descriptors compare equal.
        path_ = std::filesystem::canonical(made);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    std::filesystem::path write(std::string_view name, std::string_view bytes) const {
        auto p = path_ / name;
        std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace nembra::testing
