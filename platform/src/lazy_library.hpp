#pragma once
// A LazyLibrary is a shared library the program opens on its first use. Libraries that only a
// few commands need (downloads, archives, Git, digests, the Secret Service) pull in some fifty
// more and bind thousands of symbols when loaded; opened at start they cost more than all the
// work of the first frame. Their functions are defined in `platform/src/libraries/` as
// forwarders that look the real function up here on their first call.

#include <atomic>
#include <mutex>
#include <string>

namespace nembra::platform {

class LazyLibrary {
public:
    constexpr explicit LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of `name` in the library (opened on the first call, from any thread), or null
    // when the library cannot be opened or lacks the name; `error()` then says why.
    void* symbol(const char* name);
    // Empty while every open and look-up has succeeded.
    std::string error() const;
    // Whether the library has been opened (successfully) in this process.
    bool opened() const { return opened_ok_.load(std::memory_order_acquire); }

private:
    void open();

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::atomic<bool> opened_ok_{false};
    mutable std::mutex error_mutex_;
    std::string error_;
};

// The libraries opened on first use, each named by its soname (defined beside its forwarders).
LazyLibrary& libcurl_library();
LazyLibrary& libarchive_library();
LazyLibrary& libgit2_library();
LazyLibrary& libcrypto_library();
LazyLibrary& libsecret_library();

}  // namespace nembra::platform
