// Reading small files, the same on every system once a file is open.

#include "platform/src/small_files.hpp"

#include <algorithm>

#include "platform/src/file_io.hpp"
#include "platform/src/small_files_shared.hpp"

namespace nembra::platform {

// Both path readers open the file and then share one loop over its descriptor, which reads pieces
// of up to 8 KiB; the handle closes when they return. `whole` decides what the limit means: an
// error, or simply where reading stops. The line walk has a loop of its own because it holds one
// line at a time, whatever the file's size.
std::expected<std::string, IoError> read_bounded(NativeHandle fd, size_t max_bytes, bool whole) {
    std::string out;
    char buf[8192];
    for (;;) {
        // A prefix read shrinks its last request: with `max_bytes` 10000 it asks for 8192, then
        // 1808, then 0, which ends the loop.
        const size_t want = whole ? sizeof buf : std::min(sizeof buf, max_bytes - out.size());
        if (want == 0) break;
        auto got = read_into(fd, buf, want);
        if (!got) return std::unexpected(got.error());
        if (*got == 0) break;
        if (whole && out.size() + *got > max_bytes)
            return std::unexpected(IoError::custom(IoErrorKind::FileTooLarge, "file is too large"));
        out.append(buf, *got);
    }
    return out;
}

std::expected<std::string, IoError> read_small_file(const std::filesystem::path& path, size_t max_bytes) {
    auto f = open_regular_for_read(path);
    if (!f) return std::unexpected(f.error());
    return read_bounded(f->get(), max_bytes, true);
}

std::expected<std::string, IoError> read_file_prefix(const std::filesystem::path& path, size_t max_bytes) {
    auto f = open_regular_for_read(path);
    if (!f) return std::unexpected(f.error());
    return read_bounded(f->get(), max_bytes, false);
}

std::expected<std::string, IoError> read_at_most(NativeHandle fd, size_t max_bytes) {
    return read_bounded(fd, max_bytes, false);
}

std::expected<void, IoError> read_file_lines(const std::filesystem::path& path, size_t max_line,
                                             const std::function<void(std::string_view, bool)>& line) {
    auto f = open_regular_for_read(path);
    if (!f) return std::unexpected(f.error());
    std::string pending;
    bool overlong = false;
    auto finish = [&] {
        // A view into `pending`, so it is valid only during the callback.
        std::string_view l = pending;
        // An overlong line's last kept byte is followed by dropped ones, so a CR there is not part
        // of the line ending.
        if (!overlong && !l.empty() && l.back() == '\r') l.remove_suffix(1);
        line(l, overlong);
        pending.clear();
        overlong = false;
    };
    char buf[8192];
    for (;;) {
        auto got = read_into(f->get(), buf, sizeof buf);
        // Lines already passed on stay delivered; the unfinished one is discarded.
        if (!got) return std::unexpected(got.error());
        if (*got == 0) break;
        for (size_t i = 0; i < *got; ++i) {
            if (buf[i] == '\n') {
                finish();
            } else if (pending.size() < max_line + 1) {
                pending += buf[i];  // one byte past the limit keeps a CR-stripped line honest
            } else {
                overlong = true;
            }
        }
        if (pending.size() > max_line + 1) overlong = true;
    }
    // "a\nb" still yields "b" here, while "a\n" adds no empty line.
    if (!pending.empty() || overlong) finish();
    return {};
}

}  // namespace nembra::platform
