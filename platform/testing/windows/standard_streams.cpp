/*
 * Points the process's standard error handle at a file, emptying one that already exists. On
 * success the handle is left open on purpose, since it now is the standard error.
 */
#include "platform/testing/standard_streams.hpp"

#include <windows.h>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform::test_support {

std::expected<void, IoError> redirect_standard_error(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || !SetStdHandle(STD_ERROR_HANDLE, file)) return std::unexpected(last_windows_error());
    return {};
}

}  // namespace nembra::platform::test_support
