#pragma once
// What each operating system's files (posix/, windows/) define for the layer's shared files.

#include <string>
#include <string_view>

namespace nembra::platform {

// The C library's text for the errno value `code`.
std::string errno_text(int code);

// Writes all of `text` to the standard error stream without allocating, as far as it goes: for
// the crash path.
void write_standard_error(std::string_view text) noexcept;

// Names the calling thread for the system's tools (debuggers, process lists): `os_name` is
// what os_thread_name gave.
void set_os_thread_name(const std::string& os_name) noexcept;

}  // namespace nembra::platform
