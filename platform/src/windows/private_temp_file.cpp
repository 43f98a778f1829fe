/*
 * Makes a randomly named file inside a new, randomly named directory, both created with
 * owner_only_security(), and removes the two together. create makes the directory first and then
 * the file; if the file cannot be made it calls remove itself, so that the directory is not left
 * behind.
 */
#include "platform/src/private_temp_file.hpp"

#include <random>
#include <string>
#include <utility>

#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

// Six characters of the kind mkdtemp(3) picks.
std::wstring random_part() {
    static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator for each thread, seeded on its first use, so calls need no lock.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // Both bounds are inclusive: 62 characters have indexes 0 to 61, which leaves out the
    // literal's closing null.
    std::uniform_int_distribution<int> pick(0, 61);
    std::wstring out;
    for (int i = 0; i < 6; ++i) out += letters[pick(generator)];
    return out;
}

}  // namespace

// The user's temporary folder (GetTempPathW: TMP, TEMP, the profile's folder).
std::filesystem::path system_temporary_directory() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
    // On success n leaves out the terminator; when the buffer is too small it is the size needed,
    // and the buffer holds no path.
    if (n == 0 || n > MAX_PATH) return std::filesystem::path(L"C:\\Windows\\Temp");
    std::wstring text(buffer, n);
    while (text.size() > 3 && text.back() == L'\\') text.pop_back();
    return std::filesystem::path(text);
}

std::expected<PrivateTemporaryFile, IoError> PrivateTemporaryFile::create(std::string_view prefix,
                                                                          std::string_view suffix,
                                                                          const std::filesystem::path& parent) {
    const std::filesystem::path base = parent.empty() ? system_temporary_directory() : parent;
    const std::wstring wide_prefix = widen(prefix), wide_suffix = widen(suffix);
    // An access list of the user alone, as mode 0700: nobody else can see or replace the file.
    PrivateTemporaryFile file;
    for (int attempt = 0;; ++attempt) {
        auto dir = base / (wide_prefix + random_part());
        if (::CreateDirectoryW(win32_path(dir).c_str(), owner_only_security())) {
            file.directory_ = std::move(dir);
            break;
        }
        // Only a taken name is worth another try; attempts 0 to 100 make 101 names before giving
        // up.
        if (::GetLastError() != ERROR_ALREADY_EXISTS || attempt == 100) return std::unexpected(last_windows_error());
    }
    for (int attempt = 0;; ++attempt) {
        auto path = file.directory_ / (wide_prefix + random_part() + wide_suffix);
        auto fd = open_file_handle(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT,
                                   owner_only_security());
        if (fd) {
            file.fd_ = std::move(*fd);
            file.path_ = std::move(path);
            return file;
        }
        if (fd.error().kind != IoErrorKind::AlreadyExists || attempt == 100) {
            IoError error = fd.error();
            file.remove();
            return std::unexpected(std::move(error));
        }
    }
}

void PrivateTemporaryFile::remove() {
    // The handle goes first, because a file still open can keep its directory from being deleted.
    fd_.reset();
    if (directory_.empty()) return;
    // Whatever else landed in the private directory goes with it; links are not followed.
    (void)remove_tree_nofollow(directory_);
    // An empty directory_ makes a second call return early.
    directory_.clear();
    path_.clear();
}

}  // namespace nembra::platform
