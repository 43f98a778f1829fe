#pragma once
// A LazyLibrary is a shared library the program opens on its first use. Libraries that only a
// few commands need (downloads, archives, Git, digests, the Secret Service, spelling) pull in
// some fifty more and bind thousands of symbols when loaded, or hold megabytes; opened at start
// they cost more than all the work of the first frame. Their functions are defined in
// `platform/src/posix/libraries/` as forwarders that look the real function up here on their first
// call.

#include <atomic>
#include <mutex>
#include <string>

namespace nembra::platform {

class LazyLibrary {
public:
    // `after_open` runs once, right after a successful open and before any function of the
    // library is handed out, with the library's handle.
    explicit LazyLibrary(const char* soname, void (*after_open)(void* handle) = nullptr)
        : soname_(soname), after_open_(after_open) {}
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
    void (*after_open_)(void* handle);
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
LazyLibrary& libhunspell_library();

// OpenSSL frees every thread's state from an exit handler, and a detached worker that used it
// (for Git's excludes, a download) frees its own again when it ends after that: a double free
// as the process exits. The first initialisation decides whether that handler is registered, so
// a library that brings OpenSSL in calls this as it opens, before its own set-up can start
// OpenSSL; the memory is the system's to take back at exit.
void initialise_openssl_without_exit_handler();

}  // namespace nembra::platform
