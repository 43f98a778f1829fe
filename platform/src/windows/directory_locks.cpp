#include "platform/src/windows/directory_locks.hpp"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

struct HeldLock {
    std::wstring name;
    HANDLE event = nullptr;
};

struct DirectoryLocks {
    std::mutex mutex;
    std::unordered_map<NativeHandle, HeldLock> held;
    // Read without the mutex on every close, so that closing a handle costs nothing while no
    // directory is locked.
    std::atomic<std::size_t> count{0};
};

DirectoryLocks& locks() {
    static DirectoryLocks* all = new DirectoryLocks;  // never destroyed: handles close during exit
    return *all;
}

// In the session's namespace: the editors a user runs see each other's locks.
std::wstring lock_name(const BY_HANDLE_FILE_INFORMATION& info) {
    return fmt::format(L"Local\\nembra-directory-lock-{:08x}-{:08x}{:08x}", info.dwVolumeSerialNumber,
                       info.nFileIndexHigh, info.nFileIndexLow);
}

}  // namespace

std::expected<void, IoError> lock_directory(NativeHandle dir, const BY_HANDLE_FILE_INFORMATION& info) {
    std::wstring name = lock_name(info);
    auto& all = locks();
    std::lock_guard guard(all.mutex);
    if (auto it = all.held.find(dir); it != all.held.end()) {
        if (it->second.name == name) return {};  // this handle holds it already
        // A handle value closed without `UniqueHandle` and given out again: its lock went with it.
        ::CloseHandle(it->second.event);
        all.held.erase(it);
        all.count.fetch_sub(1, std::memory_order_relaxed);
    }
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    if (event == nullptr) return std::unexpected(last_windows_error());
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(event);
        return std::unexpected(IoError::custom(IoErrorKind::WouldBlock, "the directory is locked by another handle"));
    }
    all.held.emplace(dir, HeldLock{std::move(name), event});
    all.count.fetch_add(1, std::memory_order_relaxed);
    return {};
}

void release_directory_lock(NativeHandle handle) noexcept {
    auto& all = locks();
    if (all.count.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard guard(all.mutex);
    auto it = all.held.find(handle);
    if (it == all.held.end()) return;
    ::CloseHandle(it->second.event);
    all.held.erase(it);
    all.count.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace nembra::platform
