/*
 * Connects the run loop to the process's console through the tui and platform libraries, and gives
 * it an in-memory terminal that can stand in for the console. The console terminal forwards its
 * calls to session-wide functions and holds only the renderer, which entering creates and
 * presenting draws through. The headless terminal hands out queued events in order and keeps the
 * last frame, against which the next one is checked. Input and output failures come back as
 * returned errors, while a wrongly declared redraw trips an invariant.
 */
#include "app/src/editor/run_loop_io.hpp"

#include <algorithm>
#include <vector>

#include "platform/src/invariant.hpp"
#include "tui/src/terminal_session.hpp"

namespace nembra::app {
namespace {

class SteadyClock final : public RunLoopClock {
public:
    RunLoopClockTime now() override { return std::chrono::steady_clock::now(); }
};

class ConsoleTerminal final : public RunLoopTerminal {
public:
    std::expected<void, platform::IoError> enter() override {
        auto entered = tui::enter_terminal_session();
        // A failed set-up leaves here, before termination signals are caught and before a renderer
        // exists.
        if (!entered) return entered;
        // From here the loop ends on its own when asked to, keeping what it can.
        platform::catch_termination_signals();
        // The renderer is made after set-up so it knows whether extended underline took.
        renderer_.emplace(tui::standard_output(), tui::extended_underline_enabled());
        return {};
    }
    void restore() noexcept override { tui::restore_terminal(); }
    std::expected<platform::ConsoleSize, platform::IoError> size() override { return tui::terminal_size(); }
    std::expected<std::optional<tui::InputEvent>, platform::IoError> poll(
        std::chrono::milliseconds timeout, const platform::Wakeup* wakeup) override {
        return tui::poll_terminal_event(timeout, wakeup);
    }
    std::expected<void, platform::IoError> present(const tui::Frame& frame, tui::CursorRequest cursor,
                                                   tui::CursorStyle style, const tui::RedrawnRows& redrawn) override {
        // Presenting without a successful enter() still gets a renderer, with extended underline
        // off, and later frames go through the same one.
        if (!renderer_) renderer_.emplace(tui::standard_output(), false);
        return renderer_->flush_frame(frame, cursor, style, redrawn);
    }
    bool extended_underline() const override { return tui::extended_underline_enabled(); }
    std::expected<void, platform::IoError> write_control(std::string_view bytes) override {
        return tui::standard_output().write(bytes);
    }
    int termination_signal() const override { return platform::termination_signal(); }
    bool hung_up() const override { return platform::console_hung_up(); }
    bool last_wait_timed_out() const override { return tui::last_poll_timed_out(); }

private:
    std::optional<tui::TerminalRenderer> renderer_;
};

}  // namespace

RunLoopClock& system_clock() {
    static SteadyClock clock;
    return clock;
}

RunLoopTerminal& console_terminal() {
    static ConsoleTerminal terminal;
    return terminal;
}

std::expected<void, platform::IoError> HeadlessTerminal::enter() {
    if (fail_enter) return std::unexpected(*fail_enter);
    entered_ = true;
    return {};
}

std::expected<std::optional<tui::InputEvent>, platform::IoError> HeadlessTerminal::poll(
    std::chrono::milliseconds timeout, const platform::Wakeup*) {
    last_timeout_ = timeout;
    // The timeout is recorded before this exit, so it can be read after a failed poll too. Queued
    // events stay in the queue.
    if (fail_poll) return std::unexpected(*fail_poll);
    if (events_.empty()) {
        ++empty_polls_;
        return std::optional<tui::InputEvent>{};
    }
    tui::InputEvent event = std::move(events_.front());
    events_.pop_front();
    return std::optional<tui::InputEvent>{std::move(event)};
}

std::expected<void, platform::IoError> HeadlessTerminal::present(const tui::Frame& frame,
                                                                 tui::CursorRequest cursor,
                                                                 tui::CursorStyle style,
                                                                 const tui::RedrawnRows& redrawn) {
    // An injected failure leaves the kept frame, the cursor and the count as they were, and the
    // callback is not run.
    if (fail_present) return std::unexpected(*fail_present);
    // Rows can be compared only with an earlier frame of the same size, so the first frame and one
    // after a resize go unchecked.
    if (frame_ && !redrawn.every_row() && frame_->width == frame.width && frame_->height == frame.height) {
        std::vector<bool> named(frame.height, false);
        // Bands are half-open and cut off at the frame's height: in a frame of 3 rows, a band from
        // 1 to 5 names rows 1 and 2, so row 0 must be unchanged.
        for (const tui::RedrawnRows::Band& band : redrawn.bands())
            for (std::size_t y = band.top; y < band.end && y < frame.height; ++y) named[y] = true;
        const auto row = [&](const tui::Frame& f, std::size_t y) { return f.cells.begin() + y * f.width; };
        for (std::size_t y = 0; y < frame.height; ++y)
            platform::invariant(named[y] || std::equal(row(frame, y), row(frame, y) + frame.width, row(*frame_, y)),
                                "a row the frame does not name as drawn again differs from the last frame");
    }
    // Replaced only after the check above, which needs the previous frame here. The callback comes
    // last, so the accessors already report this frame when it runs.
    frame_ = frame;
    redrawn_ = redrawn;
    cursor_ = cursor;
    style_ = style;
    ++frames_presented_;
    if (on_present) on_present(frame, cursor);
    return {};
}

}  // namespace nembra::app
