/*
 * Switches the terminal's modes on step by step, remembers them in process-wide atomic flags, and
 * undoes from those flags what was recorded. Set-up stores the terminal in use behind one pointer,
 * which the restore path and the pane requests read back; before any set-up they fall back to the
 * process console. Input takes a separate path: a poll hands out events the shared decoder already
 * holds, and otherwise waits on the console, feeds the decoder what was read and tries again until
 * its deadline. The poll keeps its state in plain statics, so polls must not run on two threads at
 * once.
 */
#include "tui/src/terminal_session.hpp"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/src/invariant.hpp"
#include "tui/src/input_decoder.hpp"

namespace nembra::tui {
namespace {

// Hides the cursor as well, so the restore under the alternate-screen flag has to show it again.
constexpr std::string_view enter_alternate_screen = "\x1b[?1049h\x1b[?25l";
constexpr std::string_view enable_bracketed_paste = "\x1b[?2004h";
constexpr std::string_view disable_bracketed_paste = "\x1b[?2004l";
// Button, drag and any-motion tracking, reported in the SGR form.
constexpr std::string_view enable_mouse_capture = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view disable_mouse_capture = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// Kitty "disambiguate escape codes" pushed, and xterm's modifyOtherKeys, so that Ctrl with
// Shift and a letter is told apart from Ctrl with the letter; undone by popping the flags
// and putting modifyOtherKeys back to the terminal's own setting.
constexpr std::string_view enable_keyboard_enhancement = "\x1b[>1u\x1b[>4;1m";
constexpr std::string_view disable_keyboard_enhancement = "\x1b[<u\x1b[>4m";
constexpr std::string_view default_cursor_shape = "\x1b[0 q";
constexpr std::string_view show_cursor = "\x1b[?25h";
constexpr std::string_view leave_alternate_screen = "\x1b[?1049l";
constexpr std::string_view pane_claim = "\x1b]777;sarvel;1;pane-controls;claim\x1b\\";
constexpr std::string_view pane_release = "\x1b]777;sarvel;1;pane-controls;release\x1b\\";

// How long the rest of an escape sequence may take before a lone ESC counts as the Esc key.
constexpr std::chrono::milliseconds escape_wait{50};

class ConsoleControl final : public TerminalControl {
public:
    std::expected<void, platform::IoError> enable_raw_mode() override { return platform::enable_raw_mode(); }
    void disable_raw_mode() noexcept override { platform::disable_raw_mode(); }
    std::expected<void, platform::IoError> write(std::string_view bytes) override {
        return platform::console_write(bytes);
    }
    bool write_for_restore(std::string_view bytes) noexcept override {
        return platform::console_write_signal_safe(bytes);
    }
};

// The recorded modes, one atomic each, so whoever restores first (the run loop or a crash
// path on any thread) undoes them and every later restore finds nothing.
struct ProcessFlags {
    std::atomic<bool> raw_mode{false};
    std::atomic<bool> alternate_screen{false};
    std::atomic<bool> bracketed_paste{false};
    std::atomic<bool> kitty_keyboard{false};
    // Holds an answer from the environment, not a terminal mode: restoring clears it but has
    // nothing to send for it.
    std::atomic<bool> extended_underline{false};
    std::atomic<bool> pane_controls{false};
    std::atomic<bool> mouse_capture{false};
};
ProcessFlags g_flags;
// Not owned. Restoring leaves it set, so the control given to set-up must outlive every later
// restore or pane request.
std::atomic<TerminalControl*> g_control{nullptr};

// The acquire load pairs with the release store in `enter_with`, so a thread that sees the pointer
// also sees the object behind it as it was when stored.
TerminalControl& active_control() {
    TerminalControl* c = g_control.load(std::memory_order_acquire);
    return c ? *c : console_control();
}

// An exact match: an unset variable, an empty one, "true" or "01" all count as off.
bool variable_is_one(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string_view direction_word(core::Direction d) {
    switch (d) {
        case core::Direction::Left: return "left";
        case core::Direction::Right: return "right";
        case core::Direction::Up: return "up";
        case core::Direction::Down: return "down";
    }
    // Reached for a value outside the four enumerators.
    return "left";
}

// Builds one OSC sequence and sends it in a single write. A resize to the left becomes ESC
// ]777;sarvel;1;resize;left followed by ESC \. False means the variable did not ask for it, which
// is kept apart from a failed write.
std::expected<bool, platform::IoError> pane_request(const char* variable, std::string_view command,
                                                    core::Direction direction) {
    if (!variable_is_one(variable)) return false;
    std::string bytes = "\x1b]777;sarvel;1;";
    bytes.append(command).append(";").append(direction_word(direction)).append("\x1b\\");
    if (auto written = active_control().write(bytes); !written) return std::unexpected(written.error());
    return true;
}

void terminal_restore_hook() { restore_terminal(); }

// Runs the steps as a chain: the first failure leaves its error in `result`, every later step is
// skipped, and the recorded steps are undone before that error is returned.
std::expected<void, platform::IoError> enter_with(TerminalControl& control) {
    g_control.store(&control, std::memory_order_release);
    // The hook is in place before the first mode changes, so an abort during set-up restores
    // too; each flag is recorded just before its step so that a half-done step is undone.
    platform::remove_restore_hook(terminal_restore_hook);
    // The removal just before keeps a second entry from registering the hook twice.
    platform::add_restore_hook(terminal_restore_hook);

    auto step = [](std::atomic<bool>& flag, auto&& action) -> std::expected<void, platform::IoError> {
        flag.store(true, std::memory_order_release);
        return action();
    };
    // The inner lambda keeps a view, not a copy of the bytes; that holds because the sequences
    // passed here are constants with static storage.
    auto write = [&control](std::string_view bytes) { return [&control, bytes] { return control.write(bytes); }; };

    auto result = step(g_flags.raw_mode, [&control] { return control.enable_raw_mode(); });
    if (result) g_flags.extended_underline.store(variable_is_one("SARVEL_EXTENDED_UNDERLINE"), std::memory_order_release);
    if (result) result = step(g_flags.alternate_screen, write(enter_alternate_screen));
    if (result) result = step(g_flags.bracketed_paste, write(enable_bracketed_paste));
    // When no pane variable is set the flag stays false, so restoring sends no release for a claim
    // that was not made.
    if (result && sarvel_pane_controls_wanted()) result = step(g_flags.pane_controls, write(pane_claim));
    if (result) result = step(g_flags.mouse_capture, write(enable_mouse_capture));
    if (result) result = step(g_flags.kitty_keyboard, write(enable_keyboard_enhancement));
    if (!result) {
        restore_terminal();
        return result;
    }
    return {};
}

// One decoder for the whole process, so a half-read sequence and events not yet handed out survive
// from one poll to the next.
InputDecoder& decoder() {
    static InputDecoder d;
    return d;
}

}  // namespace

TerminalControl& console_control() {
    // Built on first use. Once set-up has stored its address, the restore path reads the pointer
    // and does not pass through this static's initialization check.
    static ConsoleControl control;
    return control;
}

std::expected<void, platform::IoError> enter_terminal_session() {
    // Comes before the first mode change, so a signal during set-up already finds the handlers.
    platform::install_console_signal_handlers();
    return enter_with(console_control());
}

std::expected<void, platform::IoError> enter_terminal_session_on(TerminalControl& control) {
    return enter_with(control);
}

// Each exchange reads and clears its flag in one step. When two threads restore at the same time,
// a given mode is undone by exactly one of them.
void restore_terminal() noexcept {
    TerminalFlags flags;
    flags.raw_mode = g_flags.raw_mode.exchange(false, std::memory_order_acq_rel);
    flags.alternate_screen = g_flags.alternate_screen.exchange(false, std::memory_order_acq_rel);
    flags.bracketed_paste = g_flags.bracketed_paste.exchange(false, std::memory_order_acq_rel);
    flags.kitty_keyboard = g_flags.kitty_keyboard.exchange(false, std::memory_order_acq_rel);
    flags.extended_underline = g_flags.extended_underline.exchange(false, std::memory_order_acq_rel);
    flags.pane_controls = g_flags.pane_controls.exchange(false, std::memory_order_acq_rel);
    flags.mouse_capture = g_flags.mouse_capture.exchange(false, std::memory_order_acq_rel);
    restore_terminal_modes(flags);
}

void restore_terminal_modes(const TerminalFlags& flags) noexcept {
    TerminalControl& control = active_control();
    if (flags.mouse_capture) control.write_for_restore(disable_mouse_capture);
    if (flags.pane_controls) control.write_for_restore(pane_release);
    if (flags.kitty_keyboard) control.write_for_restore(disable_keyboard_enhancement);
    if (flags.bracketed_paste) control.write_for_restore(disable_bracketed_paste);
    if (flags.alternate_screen) {
        // A chain: the screen is left only after both cursor writes succeeded, and the first
        // failed write skips the rest.
        if (control.write_for_restore(default_cursor_shape) && control.write_for_restore(show_cursor)) {
            control.write_for_restore(leave_alternate_screen);
        }
    }
    if (flags.raw_mode) control.disable_raw_mode();
    // Output is unbuffered: every write above has reached the terminal already.
}

bool extended_underline_enabled() { return g_flags.extended_underline.load(std::memory_order_acquire); }
// Tells that the enhancement was requested and not yet undone, not that the terminal understood
// it.
bool kitty_keyboard_enabled() { return g_flags.kitty_keyboard.load(std::memory_order_acquire); }

bool sarvel_pane_controls_wanted() {
    return variable_is_one("SARVEL_PANE_NAVIGATION") || variable_is_one("SARVEL_PANE_RESIZE");
}

// Sends the claim without looking at the environment or changing the recorded flag.
std::expected<void, platform::IoError> claim_sarvel_pane_controls() { return active_control().write(pane_claim); }

std::expected<bool, platform::IoError> request_sarvel_pane_resize(core::Direction direction) {
    return pane_request("SARVEL_PANE_RESIZE", "resize", direction);
}

std::expected<bool, platform::IoError> request_sarvel_pane_navigation(core::Direction direction) {
    return pane_request("SARVEL_PANE_NAVIGATION", "navigate", direction);
}

std::expected<platform::ConsoleSize, platform::IoError> terminal_size() { return platform::console_size(); }

namespace {
bool poll_timed_out = false;
}  // namespace

bool last_poll_timed_out() { return poll_timed_out; }

std::expected<std::optional<InputEvent>, platform::IoError> poll_terminal_event(std::chrono::milliseconds timeout,
                                                                             const platform::Wakeup* wakeup) {
    using clock = std::chrono::steady_clock;
    // Cleared first, so a poll that returns an event or is woken does not leave the answer of an
    // earlier timeout standing.
    poll_timed_out = false;
    // Kept between calls: an ESC read near the end of one poll goes on ageing and may expire in a
    // later one.
    static clock::time_point last_bytes{};
    static std::array<char, 65536> buffer;
    InputDecoder& d = decoder();
    // One read can hold many events. After "ab" arrives, this call returns a and the next returns
    // b without touching the console.
    if (auto e = d.next()) return e;

    const auto deadline = clock::now() + timeout;
    for (;;) {
        auto now = clock::now();
        bool waiting = d.waiting_for_more();
        // Checked before waiting, so an ESC that has aged past its wait becomes a key at once
        // instead of after another wait.
        if (waiting && now >= last_bytes + escape_wait) {
            d.expire();
            if (auto e = d.next()) return e;
            waiting = false;
        }
        // The nearer of two clocks. With a 200 ms timeout and a lone ESC read at 10 ms, the wait
        // ends at 60 ms and the next round expires it into the Esc key.
        auto until = waiting ? std::min(deadline, last_bytes + escape_wait) : deadline;
        // Rounded up because rounding 0.4 ms down to 0 would make the loop spin until the
        // deadline. A deadline already past gives a negative span, which is raised to 0.
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        auto ready = platform::wait_for_console(std::max(wait, std::chrono::milliseconds(0)), wakeup);
        if (!ready) return std::unexpected(ready.error());
        // The owner asks `termination_signal` after the turn.
        if (*ready == platform::ConsoleReady::Woken || *ready == platform::ConsoleReady::TerminationRequested)
            return std::optional<InputEvent>{};
        if (*ready == platform::ConsoleReady::Resized) {
            auto size = platform::console_size();
            if (!size) return std::unexpected(size.error());
            return InputEvent{ResizeEvent{size->columns, size->rows}};
        }
        if (*ready == platform::ConsoleReady::Input) {
            auto n = platform::read_console(buffer);
            if (!n) return std::unexpected(n.error());
            if (*n > 0) {
                d.feed(std::string_view(buffer.data(), *n));
                // Only a sequence begun and not ended waits on the clock: a key goes on unclocked.
                if (d.waiting_for_more()) last_bytes = clock::now();
                if (auto e = d.next()) return e;
            }
        }
        // Tested after the wait, so even a timeout of zero looks at the console once.
        if (clock::now() >= deadline) {
            // The deadline and the escape wait can run out together; the pending key is then
            // preferred to a timeout. If the escape wait still has time left, the bytes stay in
            // the decoder for the next poll.
            if (d.waiting_for_more() && clock::now() >= last_bytes + escape_wait) {
                d.expire();
                if (auto e = d.next()) return e;
            }
            poll_timed_out = true;
            return std::optional<InputEvent>{};
        }
    }
}

// Byte 0x03 and the Kitty form ESC [99;5u both decode to c with Control, so either one matches.
bool is_ctrl_c_press(const InputEvent& event) {
    const auto* key = std::get_if<KeyEvent>(&event);
    // Terminals that report Shift apart send Ctrl-Shift-C as c with Shift: another key.
    return key && key->kind != KeyEventKind::Release && (key->modifiers & modifier::Control) &&
           !(key->modifiers & modifier::Shift) && key->code == KeyCode::Char && key->character == U'c';
}

}  // namespace nembra::tui
