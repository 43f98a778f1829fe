/*
 * Starts a forked copy of this process on a new pseudo-terminal, and reads or changes a terminal
 * through its descriptor. The modes the child starts with are taken before the fork, so the
 * parent's record of them cannot be affected by what the child's body does to its terminal.
 */
#include "platform/testing/pseudo_terminals.hpp"

#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace nembra::platform::test_support {
namespace {

TerminalModes modes_of(const termios& t) {
    return {t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag, std::vector<unsigned char>(std::begin(t.c_cc), std::end(t.c_cc))};
}

}  // namespace

std::uint32_t raw_mode_local_bits() { return ICANON | ECHO | ISIG | IEXTEN; }
std::uint32_t raw_mode_input_bits() { return ICRNL | IXON; }

std::expected<PseudoTerminalChild, IoError> start_in_pseudo_terminal(std::function<int()> body, std::uint16_t columns,
                                                                     std::uint16_t rows) {
    termios initial{};
    int m = -1, s = -1;
    // This first pair is opened only to read the modes a new terminal has, and is closed again;
    // forkpty then makes the real one with those modes.
    if (::openpty(&m, &s, nullptr, nullptr, nullptr) != 0) return std::unexpected(IoError::last());
    ::tcgetattr(s, &initial);
    ::close(m);
    ::close(s);
    // winsize takes rows before columns, the reverse of the parameters; the two zeros are the size
    // in pixels.
    winsize ws{rows, columns, 0, 0};
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, &initial, &ws);
    if (pid < 0) return std::unexpected(IoError::last());
    // The child leaves by _exit, so the exit handlers and unflushed stdio buffers it copied from
    // the parent do not run or get written twice.
    if (pid == 0) ::_exit(body());
    return PseudoTerminalChild{UniqueHandle(master), TestChild(pid), modes_of(initial)};
}

std::expected<TerminalModes, IoError> terminal_modes(NativeHandle terminal) {
    termios t{};
    if (::tcgetattr(terminal, &t) != 0) return std::unexpected(IoError::last());
    return modes_of(t);
}

std::expected<void, IoError> set_terminal_size(NativeHandle terminal, std::uint16_t columns, std::uint16_t rows) {
    winsize ws{rows, columns, 0, 0};
    if (::ioctl(terminal, TIOCSWINSZ, &ws) != 0) return std::unexpected(IoError::last());
    return {};
}

}  // namespace nembra::platform::test_support
