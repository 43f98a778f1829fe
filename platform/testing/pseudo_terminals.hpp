#pragma once
// A child process on the far side of a new pseudo-terminal, as a terminal emulator runs the
// editor: the test reads what it draws, types to it, resizes its window and reads its modes.

#include <cstdint>
#include <expected>
#include <functional>
#include <vector>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"
#include "platform/testing/child_processes.hpp"

namespace nembra::platform::test_support {

// A terminal's modes: the flag words and the control characters.
struct TerminalModes {
    std::uint32_t input_flags = 0;
    std::uint32_t output_flags = 0;
    std::uint32_t control_flags = 0;
    std::uint32_t local_flags = 0;
    std::vector<unsigned char> control_characters;
};

// The local bits raw mode clears (canonical input, echo, signal keys, extended input) and the
// input bits (CR to LF, flow control).
std::uint32_t raw_mode_local_bits();
std::uint32_t raw_mode_input_bits();

struct PseudoTerminalChild {
    UniqueHandle terminal;   // our side
    TestChild child;
    TerminalModes initial;   // a fresh pseudo-terminal's cooked modes, which the child starts with
};

// Runs `body` in a copy of this process whose controlling terminal and standard streams are a
// new pseudo-terminal of `columns` by `rows`; it exits with what `body` returned. Unsupported
// on Windows, whose pseudo-consoles cannot run a copy of this process.
std::expected<PseudoTerminalChild, IoError> start_in_pseudo_terminal(std::function<int()> body, std::uint16_t columns,
                                                                     std::uint16_t rows);

std::expected<TerminalModes, IoError> terminal_modes(NativeHandle terminal);
// Gives the window a new size; the far side gets SIGWINCH.
std::expected<void, IoError> set_terminal_size(NativeHandle terminal, std::uint16_t columns, std::uint16_t rows);

}  // namespace nembra::platform::test_support
