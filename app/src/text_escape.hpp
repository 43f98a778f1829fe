#pragma once
// Text checks and escapes shared by configuration warnings and the log: UTF-8 validity, the
// quoted form of a configured text, and the escaping that keeps a log message on one line.

#include <string>
#include <string_view>

namespace nembra::app {

bool is_valid_utf8(std::string_view text);

// The text between double quotes; `"` and `\` get a backslash, tab, CR, LF and NUL read \t, \r,
// \n, \0, other control or invisible format characters \u{hex}; invalid bytes \x{hex}.
std::string quoted(std::string_view text);

// The message as written into a log line: backslash doubled, the same escapes as `quoted` for
// control characters, so no message can end a line or start a forged one.
std::string escape_log_text(std::string_view text);
// The inverse of `escape_log_text`; an escape it does not know is kept as written.
std::string unescape_log_text(std::string_view text);

}  // namespace nembra::app
