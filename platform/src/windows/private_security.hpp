#pragma once
// A security descriptor that lets only the current user in (POSIX's 0700 and 0600), built in
// place, without allocating, for the crash path as for everything else.

#include <windows.h>

namespace nembra::platform {

class PrivateSecurity {
public:
    // Empty (`valid()` false) when the process's user cannot be read.
    PrivateSecurity() noexcept;
    PrivateSecurity(const PrivateSecurity&) = delete;
    PrivateSecurity& operator=(const PrivateSecurity&) = delete;

    bool valid() const noexcept { return valid_; }
    // Inherited by what is made inside a folder that carries it; protected from the parent's.
    PSECURITY_DESCRIPTOR descriptor() noexcept { return &descriptor_; }
    SECURITY_ATTRIBUTES* attributes() noexcept { return valid_ ? &attributes_ : nullptr; }

private:
    alignas(8) unsigned char user_[256]{};
    alignas(8) unsigned char acl_[512]{};
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool valid_ = false;
};

}  // namespace nembra::platform
