#pragma once
// Text that comes from outside the editor (a terminal paste, the system clipboard, a file in a
// Git commit) is not known to be UTF-8, and a buffer holds only UTF-8: every ill-formed byte
// becomes U+FFFD first.

#include <string>
#include <string_view>

namespace nembra::core {

std::string valid_utf8_or_replaced(std::string_view text);

// The same with one U+FFFD for each maximal ill-formed subpart (a sequence cut short counts
// once), the way Unicode recommends for text shown as it arrived, such as a child's output.
std::string valid_utf8_or_replaced_by_subpart(std::string_view text);

}  // namespace nembra::core
