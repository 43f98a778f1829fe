#pragma once
// What the run loop needs of the outside world: a terminal to draw on and read from, and a
// clock. The real editor uses the process's console; tests drive a headless terminal that
// queues input events and keeps the last frame drawn.

#include <chrono>
#include <deque>
#include <expected>
#include <functional>
#include <optional>

#include "app/src/editor/run_loop_time.hpp"
#include "platform/src/console.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/wakeup.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

class RunLoopClock {
public:
    virtual ~RunLoopClock() = default;
    virtual RunLoopClockTime now() = 0;
};

// The steady clock of the process.
RunLoopClock& system_clock();

class RunLoopTerminal {
public:
    virtual ~RunLoopTerminal() = default;
    // Raw mode, alternate screen, mouse and paste reporting; undone by restore().
    virtual std::expected<void, platform::IoError> enter() = 0;
    virtual void restore() noexcept = 0;
    virtual std::expected<platform::ConsoleSize, platform::IoError> size() = 0;
    // At most one event; none when the timeout passed without input or `wakeup` was signalled.
    virtual std::expected<std::optional<tui::InputEvent>, platform::IoError> poll(
        std::chrono::milliseconds timeout, const platform::Wakeup* wakeup = nullptr) = 0;
    // Writes the frame as a diff against the last one presented, of which only the rows `redrawn`
    // names may differ.
    virtual std::expected<void, platform::IoError> present(const tui::Frame& frame,
                                                           tui::CursorRequest cursor,
                                                           tui::CursorStyle style,
                                                           const tui::RedrawnRows& redrawn) = 0;
    virtual bool extended_underline() const = 0;
    // Control bytes meant for the terminal itself (the OSC 52 clipboard), written between frames.
    virtual std::expected<void, platform::IoError> write_control(std::string_view bytes) = 0;
    // The signal (SIGTERM, SIGHUP) that asked the editor to end, 0 while none did.
    virtual int termination_signal() const { return 0; }
    // Whether the terminal was closed: its errors then end the editor as a hang-up does.
    virtual bool hung_up() const { return false; }
    // Whether the last poll that gave no event ran to its timeout: nothing woke it, so nothing
    // arrived that the next frame must show. A terminal that cannot tell says no.
    virtual bool last_wait_timed_out() const { return false; }
};

// The process's console and standard output.
RunLoopTerminal& console_terminal();

// A terminal for tests: events are queued by the test, frames are kept, the size is set by
// the test. Polling an empty queue returns none at once (and counts the poll) so a test can
// tell an idle loop from a busy one.
class HeadlessTerminal final : public RunLoopTerminal {
public:
    explicit HeadlessTerminal(platform::ConsoleSize size) : size_(size) {}

    std::expected<void, platform::IoError> enter() override;
    void restore() noexcept override { restored_ = true; }
    std::expected<platform::ConsoleSize, platform::IoError> size() override { return size_; }
    std::expected<std::optional<tui::InputEvent>, platform::IoError> poll(
        std::chrono::milliseconds timeout, const platform::Wakeup* wakeup = nullptr) override;
    // A row outside `redrawn` that differs from the last frame presented aborts: the console's
    // renderer would not send it.
    std::expected<void, platform::IoError> present(const tui::Frame& frame, tui::CursorRequest cursor,
                                                   tui::CursorStyle style,
                                                   const tui::RedrawnRows& redrawn) override;
    bool extended_underline() const override { return false; }
    std::expected<void, platform::IoError> write_control(std::string_view bytes) override {
        control_bytes_ += bytes;
        return {};
    }
    const std::string& control_bytes() const { return control_bytes_; }
    int termination_signal() const override { return events_.empty() ? signal_once_idle : 0; }
    bool hung_up() const override { return hang_up; }
    bool last_wait_timed_out() const override { return waits_time_out; }

    void push(tui::InputEvent event) { events_.push_back(std::move(event)); }
    void resize(platform::ConsoleSize size) { size_ = size; }

    const std::optional<tui::Frame>& last_frame() const { return frame_; }
    tui::CursorRequest last_cursor() const { return cursor_; }
    tui::CursorStyle last_cursor_style() const { return style_; }
    const tui::RedrawnRows& last_redrawn() const { return redrawn_; }
    bool entered() const { return entered_; }
    bool restored() const { return restored_; }
    std::size_t empty_polls() const { return empty_polls_; }
    std::chrono::milliseconds last_poll_timeout() const { return last_timeout_; }
    std::size_t frames_presented() const { return frames_presented_; }
    bool idle() const { return events_.empty(); }

    // Failure injection for the error exits of the loop.
    std::optional<platform::IoError> fail_enter;
    std::optional<platform::IoError> fail_poll;
    std::optional<platform::IoError> fail_present;
    // A termination signal that comes in once every queued event was taken.
    int signal_once_idle = 0;
    bool hang_up = false;
    // Empty polls as a console's that timed out with nothing woken; by default each counts as
    // a wake, and every turn composes its frame.
    bool waits_time_out = false;
    // Called with each frame as it is presented, while the state is the one it was drawn from.
    std::function<void(const tui::Frame&, tui::CursorRequest)> on_present;

private:
    platform::ConsoleSize size_;
    std::deque<tui::InputEvent> events_;
    std::optional<tui::Frame> frame_;
    tui::CursorRequest cursor_;
    tui::CursorStyle style_ = tui::CursorStyle::Block;
    tui::RedrawnRows redrawn_;
    bool entered_ = false;
    bool restored_ = false;
    std::size_t empty_polls_ = 0;
    std::chrono::milliseconds last_timeout_{0};
    std::size_t frames_presented_ = 0;
    std::string control_bytes_;
};

// A clock that moves only when a test says so.
class ManualClock final : public RunLoopClock {
public:
    RunLoopClockTime now() override { return now_; }
    void advance(std::chrono::milliseconds by) { now_ += by; }

private:
    RunLoopClockTime now_{};
};

}  // namespace nembra::app
