#pragma once
// libarchive's reader and writer over an open file. POSIX systems hand libarchive the descriptor;
// on Windows a HANDLE is not a C runtime descriptor, so libarchive reads and writes through
// callbacks over the handle.

#include <cstddef>

#include "platform/src/handle.hpp"

struct archive;

namespace nembra::platform {

// Opens the reader `a` over `fd`, read `block_size` bytes at a time, seekable; libarchive's
// result code. `fd` stays the caller's, open until the reader is freed.
int archive_read_open_handle(archive* a, NativeHandle fd, std::size_t block_size);

// Opens the writer `a` over `fd`; libarchive's result code. `fd` stays the caller's, open until
// the writer is freed.
int archive_write_open_handle(archive* a, NativeHandle fd);

}  // namespace nembra::platform
