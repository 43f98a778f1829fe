/*
 * Reading and setting flags both fail as unsupported, and the immutable mask is 0, so combining it
 * with other flags changes nothing.
 */
#include "platform/testing/inode_flags.hpp"

#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {

std::expected<int, IoError> inode_flags(NativeHandle) {
    return std::unexpected(unsupported("Windows has no immutable flag"));
}

std::expected<void, IoError> set_inode_flags(NativeHandle, int) {
    return std::unexpected(unsupported("Windows has no immutable flag"));
}

int immutable_inode_flag() { return 0; }

}  // namespace nembra::platform::test_support
