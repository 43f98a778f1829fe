#include "platform/src/hard_link.hpp"

#include <cerrno>
#include <unistd.h>

namespace nembra::platform {

std::expected<void, IoError> make_hard_link(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) != 0) return std::unexpected(IoError::last());
    return {};
}

bool is_hard_link_unsupported(const IoError& error) {
    // EPERM: a file system without links (FAT, some network ones); EMLINK: the file has all
    // the names it may have.
    const int code = error.os_code;
    return code == EPERM || code == EMLINK || code == ENOTSUP || code == EOPNOTSUPP;
}

}  // namespace nembra::platform
