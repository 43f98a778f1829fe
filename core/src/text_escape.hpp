#pragma once
// Text checks and escapes shared by configuration warnings, the log and standard error: UTF-8 validity, the
// quoted form of a configured text, and the escaping that keeps a log message on one line.

#include <string>
#include <string_view>

namespace nembra::core {

bool is_valid_utf8(std::string_view text);

// The text between double quotes; `"` and `\` get a backslash, tab, CR, LF and NUL read \t, \r,
// \n, \0, other control or invisible format characters \u{hex}; invalid bytes \x{hex}.
std::string quoted(std::string_view text);
// A std::string would otherwise find std::quoted by argument-dependent lookup, and take it as the
// closer match, wherever <iomanip> is visible; the pointer form keeps literals unambiguous.
inline std::string quoted(const std::string& text) { return quoted(std::string_view(text)); }
inline std::string quoted(std::string& text) { return quoted(std::string_view(text)); }
inline std::string quoted(const char* text) { return quoted(std::string_view(text)); }

// The message as written into a log line: backslash doubled, the same escapes as `quoted` for
// control characters, so no message can end a line or start a forged one.
std::string escape_log_text(std::string_view text);
// A text written straight to the terminal, outside the frame (standard error): the escapes of
// `quoted` for control and invisible format characters and invalid bytes, but line breaks and
// tabs kept and backslashes as they are. No byte of a file name or other data can then move the
// cursor, recolour or retitle the terminal.
std::string escape_for_terminal(std::string_view text);
// The inverse of `escape_log_text`; an escape it does not know is kept as written.
std::string unescape_log_text(std::string_view text);

}  // namespace nembra::core
