/*
 * Makes a new directory under the system's temporary path, named by the prefix, a dash and six
 * random letters or digits. The caller gets a directory that did not exist before; nothing here
 * removes it.
 */
#include "platform/testing/temporary_directories.hpp"

#include <windows.h>

#include <cstdlib>
#include <random>
#include <string>

namespace nembra::platform::test_support {

std::filesystem::path make_temporary_directory(std::string_view prefix) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        name += '-';
        for (int i = 0; i < 6; ++i) name += letters[random() % 36];

        const auto path = std::filesystem::temp_directory_path() / name;
        if (CreateDirectoryW(path.wstring().c_str(), nullptr)) return path;
        // Another name helps only against a clash, so any other error ends the tries at once.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    std::abort();
}

}  // namespace nembra::platform::test_support
