/*
 * Wraps positioning, reading, writing and resizing of a POSIX descriptor so that failures come
 * back as IoError values. Reads and writes work at the descriptor's own offset, so each continues
 * where the last one stopped until a seek moves it. None of the functions closes the descriptor.
 */
#include "platform/src/file_io.hpp"

#include <cerrno>
#include <unistd.h>

namespace nembra::platform {

std::expected<void, IoError> seek_to_start(int fd) { return seek_to(fd, 0); }

std::expected<void, IoError> seek_to(int fd, std::uint64_t offset) {
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return std::unexpected(IoError::last());
    return {};
}

// Makes one successful read, which may give fewer than size bytes; with a nonzero size, 0 means
// end of file.
std::expected<std::size_t, IoError> read_into(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
}

// Each view points into chunk, which the next read overwrites, so sink must copy what it keeps.
// After an error, sink has already had the earlier blocks.
std::expected<std::uint64_t, IoError> read_blocks_to_end(int fd, const std::function<void(std::string_view)>& sink) {
    std::uint64_t total = 0;
    char chunk[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(IoError::last());
        }
        if (n == 0) return total;
        total += static_cast<std::uint64_t>(n);
        sink(std::string_view(chunk, static_cast<std::size_t>(n)));
    }
}

std::expected<std::string, IoError> read_to_end(int fd) {
    std::string out;
    auto read = read_blocks_to_end(fd, [&](std::string_view block) { out.append(block); });
    if (!read) return std::unexpected(read.error());
    return out;
}

// write may take only part: if 4 of 10 bytes go, the last 6 are left for the next turn.
std::expected<void, IoError> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(IoError::last());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::expected<void, IoError> set_length(int fd, std::uint64_t length) {
    while (::ftruncate(fd, static_cast<off_t>(length)) != 0) {
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
    return {};
}

}  // namespace nembra::platform
