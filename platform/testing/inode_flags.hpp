#pragma once
// The immutable flag of a file or directory: nobody, root included, may change it or its entries.

#include <expected>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// The flags of the open file (FS_IOC_GETFLAGS); unsupported where the system has none.
std::expected<int, IoError> inode_flags(NativeHandle fd);
std::expected<void, IoError> set_inode_flags(NativeHandle fd, int flags);
int immutable_inode_flag();

}  // namespace nembra::platform::test_support
