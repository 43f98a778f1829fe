#pragma once
// Text that comes from outside the editor (a terminal paste, the system clipboard, a file in a
// Git commit) is not known to be UTF-8, and a buffer holds only UTF-8: every ill-formed byte
// becomes U+FFFD first.

#include <string>
#include <string_view>

namespace nembra::core {

std::string valid_utf8_or_replaced(std::string_view text);

}  // namespace nembra::core
