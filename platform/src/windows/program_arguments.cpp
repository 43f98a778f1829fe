/*
 * Leaves its parameters unused and splits the UTF-16 command line from GetCommandLineW instead.
 */
#include "platform/src/program_arguments.hpp"

#include <windows.h>

#include "platform/src/windows/command_line_split.hpp"

namespace nembra::platform {

std::vector<std::string> program_arguments(int, char**) { return split_command_line(::GetCommandLineW()); }

}  // namespace nembra::platform
