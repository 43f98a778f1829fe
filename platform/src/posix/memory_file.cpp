/*
 * Puts bytes into an anonymous in-memory file and gives it a path under /proc/self/fd. That path
 * works only while the descriptor is open, and another process resolves /proc/self to itself.
 */
#include "platform/src/memory_file.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace nembra::platform {

std::expected<MemoryFile, IoError> MemoryFile::create(std::string_view name, std::string_view bytes) {
    UniqueHandle fd(::memfd_create(std::string(name).c_str(), MFD_CLOEXEC));
    if (!fd) return std::unexpected(IoError::last());
    // A write may take only part of the bytes, so each pass resumes at done; empty input skips the
    // loop.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::unexpected(n < 0 ? IoError::last() : IoError::custom(IoErrorKind::Other, "short write"));
        done += static_cast<std::size_t>(n);
    }
    MemoryFile file;
    // A fresh open of this name starts at the first byte, whatever our own offset is.
    file.path_ = "/proc/self/fd/" + std::to_string(fd.get());
    // Moved only now, because the path above needs the descriptor's number.
    file.fd_ = std::move(fd);
    return file;
}

MemoryFile::MemoryFile(MemoryFile&&) noexcept = default;
MemoryFile& MemoryFile::operator=(MemoryFile&&) noexcept = default;
MemoryFile::~MemoryFile() = default;

}  // namespace nembra::platform
