/*
 * Reads, writes and deletes single secrets through the Windows credential API, keeping no state
 * between calls. The three operations build the same target name from the address, so a secret is
 * found again only under the user and service it was stored with. Text is widened on the way in
 * and narrowed on the way out. A failed call comes back as the step plus the system's text for its
 * error code.
 */
#include "platform/src/secret_store.hpp"

#include <windows.h>

#include <wincred.h>

#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

// One generic credential per service and user, named "<user>.<service>" as other programs'
// credential libraries name theirs; the secret is kept as UTF-16 text, as Windows' own tools
// show it.
std::wstring target_name(const SecretAddress& address) { return widen(address.user + "." + address.service); }

std::unexpected<SecretError> failed(SecretStep step, DWORD code) {
    return std::unexpected(SecretError{step, windows_error_text(code)});
}

}  // namespace

// An absent credential is an empty optional, not an error.
std::expected<std::optional<std::string>, SecretError> read_secret(const SecretAddress& address) {
    PCREDENTIALW credential = nullptr;
    if (!::CredReadW(target_name(address).c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_NOT_FOUND) return std::optional<std::string>();
        return failed(SecretStep::Read, code);
    }
    std::optional<std::string> secret;
    // CredReadW allocated the credential, so it must be freed even when the conversion throws.
    try {
        // The blob's length is in bytes and no terminator is relied on: 12 bytes give 6
        // characters.
        secret = narrow(std::wstring_view(reinterpret_cast<const wchar_t*>(credential->CredentialBlob),
                                          credential->CredentialBlobSize / sizeof(wchar_t)));
    } catch (...) {
        ::CredFree(credential);
        throw;
    }
    ::CredFree(credential);
    return secret;
}

std::expected<void, SecretError> store_secret(const SecretAddress& address, std::string_view secret,
                                              std::string_view label) {
    // CREDENTIALW only points at these strings, so they must live until CredWriteW returns.
    std::wstring target = target_name(address);
    std::wstring user = widen(address.user);
    std::wstring comment = widen(label);
    std::wstring blob = widen(secret);
    // Compared in bytes, two per character, and before the size is narrowed to a DWORD.
    if (blob.size() * sizeof(wchar_t) > CRED_MAX_CREDENTIAL_BLOB_SIZE)
        return std::unexpected(SecretError{SecretStep::Store, "the secret is too long for the credential store"});
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.Comment = comment.data();
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size() * sizeof(wchar_t));
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    credential.Persist = CRED_PERSIST_ENTERPRISE;  // this user, on every machine they sign in to
    credential.UserName = user.data();
    // Replaces a credential that already has this name and type.
    if (!::CredWriteW(&credential, 0)) return failed(SecretStep::Store, ::GetLastError());
    return {};
}

std::expected<void, SecretError> remove_secret(const SecretAddress& address) {
    if (!::CredDeleteW(target_name(address).c_str(), CRED_TYPE_GENERIC, 0)) {
        const DWORD code = ::GetLastError();
        // Nothing to remove counts as success, so removal can be repeated.
        if (code != ERROR_NOT_FOUND) return failed(SecretStep::Remove, code);
    }
    return {};
}

}  // namespace nembra::platform
