#include "platform/src/native_line_break.hpp"

namespace nembra::platform {

// Notepad and the system's own tools write CR LF.
bool native_line_break_is_crlf() noexcept { return true; }

}  // namespace nembra::platform
