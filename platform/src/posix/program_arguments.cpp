/*
 * Copies all argc arguments, the first included, into owned strings.
 */
#include "platform/src/program_arguments.hpp"

namespace nembra::platform {

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace nembra::platform
