#pragma once
// The line break of the system's own text files: CR LF on Windows, LF elsewhere. A text that
// has no line break yet (a new file, an empty buffer) takes it.

namespace nembra::platform {

#ifdef _WIN32
inline constexpr bool system_line_break_is_crlf = true;
#else
inline constexpr bool system_line_break_is_crlf = false;
#endif

}  // namespace nembra::platform
