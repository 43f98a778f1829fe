#pragma once
// The line break the system's own text files use, for text that has none of its own yet.

namespace nembra::platform {

// True where a text file's lines end in CR LF by convention (Windows), false where they end in
// LF (POSIX).
bool native_line_break_is_crlf() noexcept;

}  // namespace nembra::platform
