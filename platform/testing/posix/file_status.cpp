/*
 * Fills a FileStatus from a single stat call, so the fields belong to the same look at the file;
 * `mode` leaves out the file type.
 */
#include "platform/testing/file_status.hpp"

#include <sys/stat.h>

namespace nembra::platform::test_support {

std::expected<FileStatus, IoError> file_status(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::unexpected(IoError::last());
    return FileStatus{st.st_ino, st.st_mode & 07777u, st.st_uid, st.st_gid, st.st_nlink};
}

}  // namespace nembra::platform::test_support
