#pragma once
// Puts the terminal into the editor's modes (raw input, alternate screen, bracketed paste,
// mouse capture, keyboard enhancement), records what was switched on, and switches it off
// again on every way out: a normal return, an invariant abort, a fatal signal or an uncaught
// exception. Also the pane-control requests of the companion terminal `sarvel`, the terminal
// size and the input events.

#include <chrono>
#include <expected>
#include <optional>
#include <string_view>

#include "core/src/direction.hpp"
#include "platform/src/console.hpp"
#include "platform/src/io_error.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::tui {

// The modes set-up switched on and nobody has undone yet, in the order they are recorded.
struct TerminalFlags {
    bool raw_mode = false;
    bool alternate_screen = false;  // with the cursor hidden
    bool bracketed_paste = false;
    bool kitty_keyboard = false;  // kitty "disambiguate" pushed and modifyOtherKeys on
    bool extended_underline = false;  // SARVEL_EXTENDED_UNDERLINE was "1"; no terminal mode
    bool pane_controls = false;
    bool mouse_capture = false;
    friend bool operator==(const TerminalFlags&, const TerminalFlags&) = default;
};

// What the session needs of the terminal. The restore path may run in a signal handler, so
// `disable_raw_mode` and `write_for_restore` must be async-signal-safe.
class TerminalControl {
public:
    virtual ~TerminalControl() = default;
    virtual std::expected<void, platform::IoError> enable_raw_mode() = 0;
    virtual void disable_raw_mode() noexcept = 0;
    virtual std::expected<void, platform::IoError> write(std::string_view bytes) = 0;
    virtual bool write_for_restore(std::string_view bytes) noexcept = 0;
};

// Standard input and output of the process.
TerminalControl& console_control();

// Sets the console up; on failure whatever was switched on is undone and the error returned.
std::expected<void, platform::IoError> enter_terminal_session();
// The same over another terminal (tests); installs no signal handlers.
std::expected<void, platform::IoError> enter_terminal_session_on(TerminalControl& control);

// Takes the recorded modes and undoes them; a second call finds nothing left to undo.
void restore_terminal() noexcept;
// Undoes the given modes in reverse order of set-up, ignoring errors.
void restore_terminal_modes(const TerminalFlags& flags) noexcept;

bool extended_underline_enabled();
bool kitty_keyboard_enabled();

// SARVEL_PANE_NAVIGATION or SARVEL_PANE_RESIZE is exactly "1".
bool sarvel_pane_controls_wanted();
std::expected<void, platform::IoError> claim_sarvel_pane_controls();
// True when the request was written; false (and nothing written) unless the request's
// variable is exactly "1".
std::expected<bool, platform::IoError> request_sarvel_pane_resize(core::Direction direction);
std::expected<bool, platform::IoError> request_sarvel_pane_navigation(core::Direction direction);

std::expected<platform::ConsoleSize, platform::IoError> terminal_size();

// The next input event, none when nothing arrives within the timeout, `wakeup` is signalled
// first (a worker has something for the caller) or a termination signal came in.
std::expected<std::optional<InputEvent>, platform::IoError> poll_terminal_event(
    std::chrono::milliseconds timeout, const platform::Wakeup* wakeup = nullptr);
// Whether the last poll_terminal_event that gave no event ran to its timeout (not woken, not
// ended by a signal).
bool last_poll_timed_out();

// A press or repeat of Control with the lower-case c and without Shift; Alt and the rest allowed.
bool is_ctrl_c_press(const InputEvent& event);

}  // namespace nembra::tui
