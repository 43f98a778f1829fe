// libarchive, opened when an install unpacks a download or a Word document is written.
#include <archive.h>
#include <archive_entry.h>

#include "platform/src/posix/libraries/forward.hpp"

// Lets the program call libarchive's C functions under their usual names while the library itself
// is loaded only at the first such call. Each forwarder asks libarchive_library() for its address
// once, keeps it in a static and passes its arguments straight on. If the library or the symbol is
// missing, the forwarder returns its listed failure value instead, so callers need no separate
// check for a missing library. The assertion guards the link between headers and soname: 3.7.2 is
// numbered 3007002 and passes, while 4000000 stops the build.
static_assert(ARCHIVE_VERSION_NUMBER >= 3000000 && ARCHIVE_VERSION_NUMBER < 4000000,
              "the soname below names libarchive 3");
// The 13 is the library's binary interface number, not its release, so it does not have to match
// the 3 checked above. A move to another soname has to change this string, the message below and
// the assertion together. No after-open step is passed, so the library is ready as soon as it is
// opened.
NEMBRA_LAZY_LIBRARY(libarchive_library, "libarchive.so.13")

namespace {
// A string literal, so the pointer that archive_error_string hands out stays valid for the whole
// run and must not be freed. The unnamed namespace lets the other library files use the same name
// for their own message.
constexpr const char* kNotLoaded = "libarchive.so.13 could not be opened";
}

// The failure values have to fit what each function normally returns. ARCHIVE_FATAL is negative,
// so from archive_read_data it cannot be taken for a byte count or for the 0 that marks the end of
// the data. Constructors give null, and the functions that return nothing do nothing.
// archive_error_string ignores its argument when the library is missing, so it gives a message
// even for the null that archive_read_new has just returned. With no library, neither
// archive_read_next_header nor archive_entry_new yields an entry, so the neutral 0 and null of the
// entry getters hide no real data.
NEMBRA_FORWARD(libarchive_library, kNotLoaded, const char*, archive_error_string, (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_filter_code,
               (struct archive* a, int n), (a, n))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, la_ssize_t, archive_read_data,
               (struct archive* a, void* buffer, size_t size), (a, buffer, size))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_read_free, (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, nullptr, struct archive*, archive_read_new, (), ())
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_read_next_header,
               (struct archive* a, struct archive_entry** entry), (a, entry))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_read_open_fd,
               (struct archive* a, int fd, size_t block_size), (a, fd, block_size))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_read_support_filter_gzip,
               (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_read_support_format_raw,
               (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_read_support_format_tar,
               (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_read_support_format_zip_seekable,
               (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_close, (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, la_ssize_t, archive_write_data,
               (struct archive* a, const void* buffer, size_t size), (a, buffer, size))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_finish_entry, (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_free, (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_header,
               (struct archive* a, struct archive_entry* entry), (a, entry))
NEMBRA_FORWARD(libarchive_library, nullptr, struct archive*, archive_write_new, (), ())
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_open_fd,
               (struct archive* a, int fd), (a, fd))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_set_bytes_in_last_block,
               (struct archive* a, int bytes_in_last_block), (a, bytes_in_last_block))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_set_format_option,
               (struct archive* a, const char* m, const char* o, const char* v), (a, m, o, v))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_set_format_zip, (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, ARCHIVE_FATAL, int, archive_write_zip_set_compression_deflate,
               (struct archive* a), (a))
NEMBRA_FORWARD(libarchive_library, 0, mode_t, archive_entry_filetype, (struct archive_entry* entry), (entry))
NEMBRA_FORWARD(libarchive_library, void(), void, archive_entry_free, (struct archive_entry* entry), (entry))
NEMBRA_FORWARD(libarchive_library, nullptr, const char*, archive_entry_hardlink,
               (struct archive_entry* entry), (entry))
NEMBRA_FORWARD(libarchive_library, nullptr, struct archive_entry*, archive_entry_new, (), ())
NEMBRA_FORWARD(libarchive_library, nullptr, const char*, archive_entry_pathname,
               (struct archive_entry* entry), (entry))
NEMBRA_FORWARD(libarchive_library, nullptr, const char*, archive_entry_pathname_utf8,
               (struct archive_entry* entry), (entry))
NEMBRA_FORWARD(libarchive_library, 0, mode_t, archive_entry_perm, (struct archive_entry* entry), (entry))
NEMBRA_FORWARD(libarchive_library, void(), void, archive_entry_set_filetype,
               (struct archive_entry* entry, unsigned int type), (entry, type))
NEMBRA_FORWARD(libarchive_library, void(), void, archive_entry_set_mtime,
               (struct archive_entry* entry, time_t seconds, long nanoseconds), (entry, seconds, nanoseconds))
NEMBRA_FORWARD(libarchive_library, void(), void, archive_entry_set_pathname,
               (struct archive_entry* entry, const char* path), (entry, path))
NEMBRA_FORWARD(libarchive_library, void(), void, archive_entry_set_perm,
               (struct archive_entry* entry, mode_t mode), (entry, mode))
NEMBRA_FORWARD(libarchive_library, void(), void, archive_entry_set_size,
               (struct archive_entry* entry, la_int64_t size), (entry, size))
NEMBRA_FORWARD(libarchive_library, 0, int, archive_entry_sparse_count, (struct archive_entry* entry), (entry))
