/*
 * Builds, inside the object's own buffers, an access list whose one entry gives the process's user
 * full access, and the descriptor and attributes that carry it.
 */
#include "platform/src/windows/private_security.hpp"

namespace nembra::platform {

PrivateSecurity::PrivateSecurity() noexcept {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    DWORD size = 0;
    const BOOL read = ::GetTokenInformation(token, TokenUser, user_, sizeof user_, &size);
    ::CloseHandle(token);
    if (!read) return;
    // The SID lies inside user_, and the descriptor keeps pointers to it and to acl_, so it can be
    // used only while this object lives.
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_)->User.Sid;
    auto* acl = reinterpret_cast<ACL*>(acl_);
    if (!::InitializeAcl(acl, sizeof acl_, ACL_REVISION) ||
        !::AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS, sid) ||
        !::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorOwner(&descriptor_, sid, FALSE) ||
        !::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) ||
        !::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return;
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
    // Set last: after an early return attributes() gives null.
    valid_ = true;
}

}  // namespace nembra::platform
