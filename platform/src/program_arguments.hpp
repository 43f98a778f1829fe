#pragma once
// The program's own command line as the program's text.

#include <string>
#include <vector>

namespace nembra::platform {

// The arguments the program was started with, its own name first. On POSIX systems `argv`'s
// bytes as they came. On Windows the C runtime's `argv` holds them in the ANSI code page, which
// loses every character outside it, so there they are the UTF-16 command line split as the C
// runtime splits it, in UTF-8, and `argc` and `argv` go unused.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace nembra::platform
