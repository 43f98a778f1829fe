/*
 * Builds per-user application paths from folders the shell reports, asked afresh on each call; a
 * failed lookup becomes an error or nullopt, never a fallback path.
 */
#include "platform/src/known_dirs.hpp"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace nembra::platform {
namespace {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
    std::optional<std::filesystem::path> folder;
    // Copies the shell's buffer before it is freed; an empty answer counts as a failure.
    if (SUCCEEDED(result) && raw != nullptr && raw[0] != L'\0') folder = std::filesystem::path(raw);
    ::CoTaskMemFree(raw);  // owed even when the call failed
    return folder;
}

}  // namespace

std::expected<std::filesystem::path, KnownDirUnavailable> known_dir(KnownDir which) {
    auto roaming = known_folder(FOLDERID_RoamingAppData);
    auto local = known_folder(FOLDERID_LocalAppData);
    // Both must resolve whichever is asked for: Cache fails too when only the roaming folder is
    // missing.
    if (!roaming || !local) return std::unexpected(KnownDirUnavailable{which});
    switch (which) {
        case KnownDir::Config: return *roaming / kAppDirName / "config";
        case KnownDir::State:
        // State and Data share this directory, so their file names must differ.
        case KnownDir::Data: return *local / kAppDirName / "data";
        case KnownDir::Cache: return *local / kAppDirName / "cache";
    }
    return std::unexpected(KnownDirUnavailable{which});
}

std::optional<std::filesystem::path> home_directory() { return known_folder(FOLDERID_Profile); }

}  // namespace nembra::platform
