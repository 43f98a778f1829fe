#pragma once
// What the programs that stand in for outside tools in the tests (a language server, a debug
// adapter) ask of the system beyond the C++ library: byte-exact standard streams, and a process
// that outlives its starter.

#include <expected>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// Standard input, output and error carry bytes as they are. Windows' C runtime otherwise turns
// LF into CR LF on output, CR LF into LF on input, and reads a Ctrl-Z as the end.
void use_binary_standard_streams();

// Starts a process that sleeps until someone ends it: it holds none of this process's standard
// streams and is in a process group of its own, so it outlives this process unless whoever
// contains this one ends it too. Its process id. On Windows it is this program started again,
// whose main must call `sleep_if_started_to` first.
std::expected<long, IoError> start_sleeping_process();

// In a program that calls `start_sleeping_process`: when this run is the one it started,
// sleeps until ended and never returns; otherwise returns at once.
void sleep_if_started_to(int argc, char** argv);

}  // namespace nembra::platform::test_support
