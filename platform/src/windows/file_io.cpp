/*
 * Reads, writes, positions and resizes open files through synchronous Win32 calls. Reading is
 * layered: read_into makes one ReadFile call, read_blocks_to_end repeats it until it gives 0, and
 * read_to_end gathers the blocks in a string. Reads and writes start at the handle's current file
 * pointer and advance it, so a caller that wants the whole file seeks to the start first.
 */
#include "platform/src/file_io.hpp"

#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

// ReadFile and WriteFile take a 32-bit count.
constexpr std::size_t max_transfer = 1u << 30;

}  // namespace

std::expected<void, IoError> seek_to_start(NativeHandle fd) { return seek_to(fd, 0); }

std::expected<void, IoError> seek_to(NativeHandle fd, std::uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(win_handle(fd), to, nullptr, FILE_BEGIN)) return std::unexpected(last_windows_error());
    return {};
}

std::expected<std::size_t, IoError> read_into(NativeHandle fd, char* buffer, std::size_t size) {
    DWORD got = 0;
    // A larger request is cut to 1 GiB, so a short count does not mean the end of the file; only 0
    // for a nonzero size does.
    const DWORD want = static_cast<DWORD>(size < max_transfer ? size : max_transfer);
    if (!::ReadFile(win_handle(fd), buffer, want, &got, nullptr)) {
        const DWORD code = ::GetLastError();
        // A pipe whose writer has closed is at its end, as read(2) says with 0.
        if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
        return std::unexpected(windows_error(code));
    }
    return got;
}

// The view given to the sink is valid only during that call, as the next read overwrites the
// chunk. Blocks already delivered are not taken back when a later read fails.
std::expected<std::uint64_t, IoError> read_blocks_to_end(NativeHandle fd,
                                                         const std::function<void(std::string_view)>& sink) {
    std::uint64_t total = 0;
    char chunk[64 * 1024];
    for (;;) {
        auto n = read_into(fd, chunk, sizeof chunk);
        if (!n) return std::unexpected(n.error());
        if (*n == 0) return total;
        total += *n;
        sink(std::string_view(chunk, *n));
    }
}

std::expected<std::string, IoError> read_to_end(NativeHandle fd) {
    std::string out;
    auto read = read_blocks_to_end(fd, [&](std::string_view block) { out.append(block); });
    if (!read) return std::unexpected(read.error());
    return out;
}

// Repeats until nothing is left: 2.5 GiB goes out in at least three calls, of at most 1 GiB each.
// After an error, part of the bytes may already be written.
std::expected<void, IoError> write_all(NativeHandle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() < max_transfer ? bytes.size() : max_transfer);
        if (!::WriteFile(win_handle(fd), bytes.data(), want, &written, nullptr))
            return std::unexpected(last_windows_error());
        // A success that wrote nothing would otherwise repeat this loop forever.
        if (written == 0) return std::unexpected(windows_error(ERROR_WRITE_FAULT));
        bytes.remove_prefix(written);
    }
    return {};
}

std::expected<void, IoError> set_length(NativeHandle fd, std::uint64_t length) {
    // By information rather than SetEndOfFile, which would move the file pointer.
    FILE_END_OF_FILE_INFO info;
    info.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (!::SetFileInformationByHandle(win_handle(fd), FileEndOfFileInfo, &info, sizeof info))
        return std::unexpected(last_windows_error());
    return {};
}

}  // namespace nembra::platform
