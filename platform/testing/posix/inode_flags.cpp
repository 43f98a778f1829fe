/*
 * Reads and replaces an inode's flag word through the Linux ioctl calls. Setting writes the whole
 * word, so to change one bit, such as the immutable one, read the flags first and pass them back
 * altered.
 */
#include "platform/testing/inode_flags.hpp"

#include <linux/fs.h>
#include <sys/ioctl.h>

namespace nembra::platform::test_support {

std::expected<int, IoError> inode_flags(NativeHandle fd) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return std::unexpected(IoError::last());
    return flags;
}

std::expected<void, IoError> set_inode_flags(NativeHandle fd, int flags) {
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) return std::unexpected(IoError::last());
    return {};
}

int immutable_inode_flag() { return FS_IMMUTABLE_FL; }

}  // namespace nembra::platform::test_support
