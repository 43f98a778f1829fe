#include "platform/src/lazy_library.hpp"

// The libraries are linked into the program on Windows: there is nothing to open and no function
// is looked up by name, since the callers call each function directly. A library counts as
// opened from its accessor's first call on.

namespace nembra::platform {

void LazyLibrary::open() { opened_ok_.store(true, std::memory_order_release); }

void* LazyLibrary::symbol(const char* name) {
    std::call_once(opened_, [this] { open(); });
    if (name != nullptr) {
        std::lock_guard lock(error_mutex_);
        error_ = std::string(soname_) + " is linked into the program: nothing is looked up by name (" + name + ")";
    }
    return nullptr;
}

std::string LazyLibrary::error() const {
    std::lock_guard lock(error_mutex_);
    return error_;
}

namespace {

LazyLibrary& linked(const char* name) {
    // Never destroyed, as on POSIX systems: a detached worker may still ask while the process exits.
    auto* library = new LazyLibrary(name);
    (void)library->symbol(nullptr);
    return *library;
}

}  // namespace

LazyLibrary& libcurl_library() {
    static LazyLibrary& library = linked("libcurl");
    return library;
}
LazyLibrary& libarchive_library() {
    static LazyLibrary& library = linked("libarchive");
    return library;
}
LazyLibrary& libgit2_library() {
    static LazyLibrary& library = linked("libgit2");
    return library;
}
LazyLibrary& libcrypto_library() {
    static LazyLibrary& library = linked("bcrypt");
    return library;
}
LazyLibrary& libsecret_library() {
    static LazyLibrary& library = linked("advapi32");
    return library;
}
LazyLibrary& libhunspell_library() {
    static LazyLibrary& library = linked("libhunspell");
    return library;
}

// Digests come from CNG, and TLS from Schannel: OpenSSL is not in the program.
void initialise_openssl_without_exit_handler() {}

}  // namespace nembra::platform
