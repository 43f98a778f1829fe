#pragma once
// Windows hands a program one line of text, which the program splits back into its arguments
// (CommandLineToArgvW and the C runtime split it the same way). This builds that line from an
// argument vector so that every argument comes back exactly, whatever it holds.

#include <span>
#include <string>
#include <string_view>

namespace nembra::platform {

// `program` (a path, which cannot hold a double quote) always quoted, then each argument,
// quoted where it is empty or holds a blank or a double quote.
std::string windows_command_line(std::string_view program, std::span<const std::string> args);

}  // namespace nembra::platform
