#include <unistd.h>

#include <cstring>

#include "platform/src/os_specific.hpp"

namespace nembra::platform {

std::string errno_text(int code) {
    char buf[256];
    // GNU strerror_r returns the text, which may not be in buf.
    return strerror_r(code, buf, sizeof buf);
}

void write_standard_error(std::string_view text) noexcept {
    const char* data = text.data();
    size_t len = text.size();
    while (len > 0) {
        ssize_t n = ::write(STDERR_FILENO, data, len);
        if (n <= 0) return;
        data += n;
        len -= static_cast<size_t>(n);
    }
}

}  // namespace nembra::platform
