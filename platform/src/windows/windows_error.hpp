#pragma once
// Errors of the Windows API as the layer's IoError: the system's own message and its code.

#include <string>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// The system's message for a Windows error code, without its closing line break.
std::string windows_error_text(unsigned long code);
// "<message> (os error <code>)", with the kind the code means.
IoError windows_error(unsigned long code);
// windows_error of the calling thread's last error.
IoError last_windows_error();

}  // namespace nembra::platform
