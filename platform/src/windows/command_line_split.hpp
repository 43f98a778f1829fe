#pragma once
// A Windows command line split back into its arguments.

#include <string>
#include <vector>

namespace nembra::platform {

// The arguments of `line` as a program's C runtime splits them, in UTF-8; none when it is empty.
std::vector<std::string> split_command_line(const std::wstring& line);

}  // namespace nembra::platform
