#pragma once
// The system's own clipboard, where a console program reaches it without a helper program:
// Windows' clipboard, in Unicode text form. A POSIX desktop keeps its clipboard behind the display
// server, reached through that desktop's tools (wl-copy, xclip, xsel), which the application runs
// itself; there the system has none of its own to offer.

#include <expected>
#include <string>
#include <string_view>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// Whether the two calls below reach a clipboard on this system.
bool has_system_clipboard();

// The clipboard's text as UTF-8; fails when it holds no text or another program keeps it open.
std::expected<std::string, IoError> read_clipboard_text();

// Replaces the clipboard's whole content by `text` (UTF-8), in Unicode text form only.
std::expected<void, IoError> write_clipboard_text(std::string_view text);

}  // namespace nembra::platform
