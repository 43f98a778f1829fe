/*
 * Makes a file unreadable to the current user, and readable again, by means of its Windows access
 * list. make_unreadable looks up the user's identifier and has set_own_entries install one entry
 * that denies it; make_readable_again has the same helper install an empty list. Calls that need
 * POSIX modes, numeric owners or a change of user report Unsupported instead, so that tests can
 * skip.
 */
#include "platform/testing/file_modes.hpp"

#include <windows.h>

#include <aclapi.h>

#include <memory>
#include <vector>

#include "platform/src/windows/windows_error.hpp"
#include "platform/testing/unsupported.hpp"
#include "platform/testing/wine.hpp"

namespace nembra::platform::test_support {
namespace {

// The security identifier of the user this process runs as.
std::expected<std::vector<unsigned char>, IoError> current_user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::unexpected(last_windows_error());
    DWORD size = 0;
    // Called without a buffer, this fails by design and only reports the size needed, since an
    // identifier has no fixed length.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const bool ok = GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!ok) return std::unexpected(last_windows_error());
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    // The Sid pointer leads into `buffer`, which dies with this function, so the bytes are copied
    // into a vector that the caller owns.
    std::vector<unsigned char> sid(GetLengthSid(user->User.Sid));
    if (!CopySid(static_cast<DWORD>(sid.size()), sid.data(), user->User.Sid)) return std::unexpected(last_windows_error());
    return sid;
}

// Replaces the file's own access entries by `entries` (none: only what it inherits).
std::expected<void, IoError> set_own_entries(const std::filesystem::path& path, EXPLICIT_ACCESSW* entries, ULONG count) {
    PACL acl = nullptr;
    if (count > 0) {
        // No old list is passed in, so the new one holds just `entries`, and what the file had of
        // its own is dropped, not merged.
        const DWORD made = SetEntriesInAclW(count, entries, nullptr, &acl);
        if (made != ERROR_SUCCESS) return std::unexpected(windows_error(made));
    } else {
        // An empty list, not a null one: a null list would grant everyone full access, while an
        // empty one grants nothing itself and leaves access to the inherited entries.
        acl = static_cast<PACL>(LocalAlloc(LPTR, sizeof(ACL)));
        if (!acl || !InitializeAcl(acl, sizeof(ACL), ACL_REVISION)) return std::unexpected(last_windows_error());
    }
    std::wstring name = path.wstring();
    // The unprotected flag lets the parent directory's entries flow into the file again. The
    // system puts them after the file's own, so a denial set here is met before any inherited
    // permission.
    const DWORD set = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                            DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                                            nullptr, nullptr, acl, nullptr);
    LocalFree(acl);
    if (set != ERROR_SUCCESS) return std::unexpected(windows_error(set));
    return {};
}

}  // namespace

// Administrators do not pass an entry that denies them: nothing reads through it.
bool run_permission_makes_programs() { return false; }

bool process_is_privileged() { return false; }

std::expected<unsigned, IoError> permission_bits(const std::filesystem::path&) {
    return std::unexpected(unsupported("Windows files have no permission bits"));
}

std::expected<unsigned, IoError> entry_permission_bits(const std::filesystem::path&) {
    return std::unexpected(unsupported("Windows files have no permission bits"));
}

std::expected<void, IoError> set_permission_bits(const std::filesystem::path&, unsigned) {
    return std::unexpected(unsupported("Windows files have no permission bits"));
}

std::expected<void, IoError> set_owner(const std::filesystem::path&, std::uint32_t, std::uint32_t) {
    return std::unexpected(unsupported("Windows files have no numeric owner and group"));
}

std::expected<void, IoError> make_unreadable(const std::filesystem::path& path) {
    // Asked before anything is touched, so under Wine the file stays as it was.
    if (running_under_wine()) return std::unexpected(unsupported("Wine keeps no access lists of files, only Unix modes"));
    auto sid = current_user_sid();
    if (!sid) return std::unexpected(sid.error());
    EXPLICIT_ACCESSW deny{};
    deny.grfAccessPermissions = GENERIC_ALL;
    deny.grfAccessMode = DENY_ACCESS;
    deny.grfInheritance = NO_INHERITANCE;
    deny.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    deny.Trustee.TrusteeType = TRUSTEE_IS_USER;
    // With TRUSTEE_IS_SID this field holds a pointer to the identifier, not a name, hence the
    // cast. It points into `sid`, which must outlive the call below.
    deny.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid->data());
    return set_own_entries(path, &deny, 1);
}

// The file ends up with inherited entries alone: ones it had of its own before make_unreadable do
// not come back, and the mode argument is ignored. The denial does not block this call for the
// file's owner, who may by default change the access list whatever it says.
std::expected<void, IoError> make_readable_again(const std::filesystem::path& path, unsigned) {
    return set_own_entries(path, nullptr, 0);
}

std::expected<void, IoError> become_nobody() {
    return std::unexpected(unsupported("Windows has no user a process can turn into for good"));
}

}  // namespace nembra::platform::test_support
