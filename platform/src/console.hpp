#pragma once
// The terminal the editor runs in, as standard input and output: raw mode, the window size,
// waiting for input or a resize, and the handlers that put the terminal back when the process
// dies of a signal or an uncaught exception.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "platform/src/console_size.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::platform {

// Writes all of `bytes` to standard output, retrying short writes and interruptions.
std::expected<void, IoError> console_write(std::string_view bytes);
// The same for the crash path: no allocation, false on any failure. Async-signal-safe.
bool console_write_signal_safe(std::string_view bytes) noexcept;

// Saves the terminal's modes and switches standard input to raw mode: no echo, no line
// editing, no signal keys (Ctrl-C arrives as a byte), 8-bit input, no output processing.
std::expected<void, IoError> enable_raw_mode();
// Puts the saved modes back; does nothing unless raw mode is on. Async-signal-safe.
void disable_raw_mode() noexcept;

// Columns and rows of the terminal window.
std::expected<ConsoleSize, IoError> console_size();

// Installs, once per process: handlers for SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS
// and SIGABRT and a terminate handler that run the restore hooks (invariant.hpp) and the abort
// hook (abort_hook.hpp) and then let the default action happen; and the SIGWINCH handler that
// wakes `wait_for_console`.
void install_console_signal_handlers();

// From here on SIGTERM and SIGHUP ask the program to end instead of ending it: the first of
// them is noted and wakes `wait_for_console`, so that the run loop keeps the unsaved text and
// the state and ends on its own, never inside the handler. After that a second SIGTERM ends the
// process as the signal does (the terminal restored first); any other is ignored, since a
// closing terminal may send more than one.
void catch_termination_signals();
// The signal that asked the program to end, 0 before one did.
int termination_signal();
// Ends the process the way `signal_number` does by its default action.
[[noreturn]] void end_by_signal(int signal_number);

// Whether the terminal on standard input has hung up (it was closed).
bool console_hung_up();

enum class ConsoleReady : uint8_t { Timeout, Input, Resized, Woken, TerminationRequested };

// Waits up to `timeout` for a termination request (reported first), bytes on standard input, a
// change of the window size (reported before input when both happened) or a signal of `wakeup`
// (reported last, and drained).
std::expected<ConsoleReady, IoError> wait_for_console(std::chrono::milliseconds timeout,
                                                      const Wakeup* wakeup = nullptr);

// Reads the bytes standard input has ready (0 when it has none after all); the end of input
// is an error, since a terminal that closed its input sends nothing more.
std::expected<size_t, IoError> read_console(std::span<char> buffer);

}  // namespace nembra::platform
