#pragma once
// Windows speaks UTF-16; the rest of the program UTF-8. Invalid input becomes U+FFFD both ways.

#include <string>
#include <string_view>

namespace nembra::platform {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace nembra::platform
