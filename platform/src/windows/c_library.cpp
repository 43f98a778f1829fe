#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/src/os_specific.hpp"

namespace nembra::platform {

// Windows' C library keeps strerror's text per thread.
std::string errno_text(int code) { return std::strerror(code); }

void write_standard_error(std::string_view text) noexcept {
    // Windows' C library buffers stderr when it is not a console: what went through it before
    // (a restore hook's text) goes out first.
    std::fflush(stderr);
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
    const char* data = text.data();
    size_t len = text.size();
    while (len > 0) {
        DWORD written = 0;
        const DWORD chunk = len > 0x10000 ? 0x10000 : static_cast<DWORD>(len);
        if (!::WriteFile(err, data, chunk, &written, nullptr) || written == 0) return;
        data += written;
        len -= written;
    }
}

}  // namespace nembra::platform
