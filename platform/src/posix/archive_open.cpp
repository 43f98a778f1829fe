/*
 * Hands an open descriptor to libarchive, which does not close it: that stays with the caller.
 */
#include "platform/src/archive_open.hpp"

#include <archive.h>

namespace nembra::platform {

int archive_read_open_handle(archive* a, NativeHandle fd, std::size_t block_size) {
    return archive_read_open_fd(a, fd, block_size);
}

int archive_write_open_handle(archive* a, NativeHandle fd) { return archive_write_open_fd(a, fd); }

}  // namespace nembra::platform
