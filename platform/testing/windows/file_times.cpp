/*
 * Sets a file's access and write times to one moment, given in seconds since 1970, through a
 * handle opened just for that.
 */
#include "platform/testing/file_times.hpp"

#include <windows.h>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform::test_support {

std::expected<void, IoError> set_file_times(const std::filesystem::path& path, std::int64_t seconds) {
    // Backup semantics let the open succeed on a directory too.
    HANDLE file = CreateFileW(path.wstring().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
    // 100 ns ticks since 1601.
    const auto ticks = static_cast<unsigned long long>(seconds) * 10'000'000ULL + 116'444'736'000'000'000ULL;
    // Zero seconds gives 116444736000000000 ticks, one second 10000000 more; the halves are split
    // because FILETIME holds two 32-bit words.
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const bool ok = SetFileTime(file, nullptr, &time, &time);
    // Read before CloseHandle, which may overwrite the thread's last error.
    auto error = last_windows_error();
    CloseHandle(file);
    if (!ok) return std::unexpected(error);
    return {};
}

}  // namespace nembra::platform::test_support
