/*
 * Reports that the native line break here is not CRLF.
 */
#include "platform/src/native_line_break.hpp"

namespace nembra::platform {

bool native_line_break_is_crlf() noexcept { return false; }

}  // namespace nembra::platform
