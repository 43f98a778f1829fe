/*
 * Creates a uniquely named temporary file inside a fresh private directory, and removes both
 * together. The directory goes under the given parent, or under TMPDIR or /tmp when none is given.
 */
#include "platform/src/private_temp_file.hpp"

#include <fcntl.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace nembra::platform {

std::filesystem::path system_temporary_directory() {
    const char* value = std::getenv("TMPDIR");
    // A relative TMPDIR would depend on the working directory, so it is passed over like an unset
    // one.
    if (value != nullptr && value[0] == '/') return value;
    return "/tmp";
}

std::expected<PrivateTemporaryFile, IoError> PrivateTemporaryFile::create(std::string_view prefix,
                                                                          std::string_view suffix,
                                                                          const std::filesystem::path& parent) {
    const std::filesystem::path base = parent.empty() ? system_temporary_directory() : parent;
    // mkdtemp makes the directory 0700, so nobody else can see or replace the file in it.
    std::string dir_template = (base / (std::string(prefix) + "XXXXXX")).native();
    if (::mkdtemp(dir_template.data()) == nullptr) return std::unexpected(IoError::last());
    PrivateTemporaryFile file;
    // Recorded before the file is made, so that remove() can clear the directory if the next step
    // fails.
    file.directory_ = dir_template;
    std::string file_template = (file.directory_ / (std::string(prefix) + "XXXXXX" + std::string(suffix))).native();
    // The suffix length tells mkostemps where the six X's end: with ".txt" it is 4.
    const int fd = ::mkostemps(file_template.data(), static_cast<int>(suffix.size()), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Taken before remove(), whose own system calls may change errno.
        IoError error = IoError::last();
        file.remove();
        return std::unexpected(std::move(error));
    }
    file.fd_.reset(fd);
    file.path_ = file_template;
    return file;
}

void PrivateTemporaryFile::remove() {
    fd_.reset();
    // An empty directory_ means nothing to delete, so a second call does no harm.
    if (directory_.empty()) return;
    // Whatever else landed in the private directory goes with it; links are not followed.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    directory_.clear();
    path_.clear();
}

}  // namespace nembra::platform
