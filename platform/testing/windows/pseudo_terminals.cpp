/*
 * Refuses pseudo-terminal requests with an unsupported error that carries one shared reason. Both
 * raw-mode masks are zero, so they select no bits.
 */
#include "platform/testing/pseudo_terminals.hpp"

#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {
namespace {

constexpr const char* why = "a Windows pseudo-console cannot run a copy of this process";

}  // namespace

std::uint32_t raw_mode_local_bits() { return 0; }
std::uint32_t raw_mode_input_bits() { return 0; }

// The function passed in is never called and no child is started.
std::expected<PseudoTerminalChild, IoError> start_in_pseudo_terminal(std::function<int()>, std::uint16_t, std::uint16_t) {
    return std::unexpected(unsupported(why));
}

std::expected<TerminalModes, IoError> terminal_modes(NativeHandle) { return std::unexpected(unsupported(why)); }

std::expected<void, IoError> set_terminal_size(NativeHandle, std::uint16_t, std::uint16_t) {
    return std::unexpected(unsupported(why));
}

}  // namespace nembra::platform::test_support
