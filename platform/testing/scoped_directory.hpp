#pragma once
// A directory a test has just made, removed with all it holds at scope end. std::filesystem
// alone, so that the same tests build on every system.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace nembra::platform::test_support {

class ScopedDirectory {
public:
    // Canonical, so that final paths read back from handles compare equal.
    explicit ScopedDirectory(const std::filesystem::path& made) : path_(std::filesystem::canonical(made)) {}
    ~ScopedDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScopedDirectory(const ScopedDirectory&) = delete;
    ScopedDirectory& operator=(const ScopedDirectory&) = delete;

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

inline std::string read_whole_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace nembra::platform::test_support
