#include "platform/src/lazy_library.hpp"

#include <dlfcn.h>

namespace nembra::platform {

void LazyLibrary::open() {
    // RTLD_LOCAL: the library's symbols stay out of the global scope, so nothing loaded later
    // binds to them by accident; RTLD_NOW: a broken installation fails here, not mid-call.
    handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (handle_) {
        if (after_open_) after_open_(handle_);
        opened_ok_.store(true, std::memory_order_release);
    } else {
        const char* why = ::dlerror();
        std::lock_guard lock(error_mutex_);
        error_ = why ? why : std::string("could not open ") + soname_;
    }
}

void* LazyLibrary::symbol(const char* name) {
    std::call_once(opened_, [this] { open(); });
    if (!handle_) return nullptr;
    (void)::dlerror();
    void* address = ::dlsym(handle_, name);
    if (!address) {
        std::lock_guard lock(error_mutex_);
        error_ = std::string(soname_) + " has no " + name;
    }
    return address;
}

std::string LazyLibrary::error() const {
    std::lock_guard lock(error_mutex_);
    return error_;
}

}  // namespace nembra::platform
