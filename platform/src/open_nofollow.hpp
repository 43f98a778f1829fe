#pragma once
// Opening existing files without following symbolic links, and the path an open descriptor
// resolves to now.
// On Windows a link is a name-surrogate reparse point (a symbolic link, a junction), opened as
// itself with FILE_FLAG_OPEN_REPARSE_POINT and refused with ERROR_STOPPED_ON_SYMLINK; other
// reparse points are files a filter serves. `AnyComponent` always walks, each component opened
// relative to the handle of the one before. The final path is GetFinalPathNameByHandleW's,
// without the \\?\ of an ordinary path.

#include <expected>
#include <filesystem>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

enum class OpenAccess { Read, ReadWrite };

// Which links refuse the open (with ELOOP).
enum class LinkRule {
    FinalComponent,  // only a link in the last component; parent directories may be links
    AnyComponent,    // a link anywhere in the path
};

// Opens an existing file, never creating one. Every open is close-on-exec, O_NOCTTY and
// O_NONBLOCK, so naming a FIFO or a terminal neither blocks nor takes a controlling terminal;
// the caller refuses anything but a regular file before it reads. A refused link fails with
// ELOOP (`is_link_refusal`).
std::expected<UniqueHandle, IoError> open_existing_nofollow(const std::filesystem::path& path,
                                                        OpenAccess access, LinkRule rule);

// The component-by-component walk `open_existing_nofollow` falls back to for `AnyComponent`
// when openat2 is unavailable; exposed so that tests cover it on kernels that have openat2.
std::expected<UniqueHandle, IoError> open_existing_walking(const std::filesystem::path& path,
                                                       OpenAccess access);

bool is_link_refusal(const IoError& error);

// The absolute path the descriptor names now (readlink of /proc/self/fd/N). A file that was
// unlinked reads back with a " (deleted)" suffix, which then names nothing or something else.
std::expected<std::filesystem::path, IoError> final_path_of_fd(NativeHandle fd);

}  // namespace nembra::platform
