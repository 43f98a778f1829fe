// A turn whose wait only timed out composes no frame unless something it draws from changed;
// whatever it keeps must be, cell for cell, the frame it would have composed.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/src/editor/frame_keep.hpp"
#include "app/src/loop/frame_composition.hpp"
#include "app/tests/loop/editor_fixture.hpp"

namespace nembra::app {
namespace {

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of the text\n";
    return text;
}

// An editor whose empty polls are timeouts nothing woke, as an idle console's are; without the
// spell checker, whose results land whenever its thread is done.
struct QuietEditor : Editor {
    explicit QuietEditor(std::string_view text) : Editor(text) {
        state->spell.reset();
        terminal.waits_time_out = true;
        for (int i = 0; i < 3; ++i) turn();  // the first frame, and what set-up started settled
    }
    std::size_t frames() const { return terminal.frames_presented(); }
    static std::string rows_of(const tui::Frame& frame) {
        std::string out;
        for (const std::string& row : nembra::testing::frame_rows(frame)) out += row + "\n";
        return out;
    }
    void expect_as_composed_afresh(const std::string& step) {
        const ComposedFrame fresh = compose_frame(*state, clock.now());
        ASSERT_TRUE(terminal.last_frame()) << step;
        EXPECT_TRUE(*terminal.last_frame() == fresh.frame)
            << step << "\nkept:\n" << screen() << "composed afresh:\n" << rows_of(fresh.frame);
        EXPECT_EQ(terminal.last_cursor(), fresh.cursor) << step;
        EXPECT_EQ(terminal.last_cursor_style(), fresh.style) << step;
    }
};

TEST(FrameKeep, AQuietTurnComposesNothingAndWhatChangesIsDrawnOnTheNextTurn) {
    QuietEditor e("hello\nworld\n");
    const std::size_t first = e.frames();
    e.turn();
    e.turn();
    EXPECT_EQ(e.frames(), first);

    // What reaches the screen without a key: each is drawn by the next turn, and then the
    // turns are quiet again.
    struct Change {
        const char* name;
        std::function<void(QuietEditor&)> make;
        const char* shown;  // in the first row or the status row
    };
    const Change changes[] = {
        {"a worker's status message", [](QuietEditor& e) { e.state->status_message = "Saved elsewhere"; },
         "Saved elsewhere"},
        {"a worker's edit", [](QuietEditor& e) { e.buffer().replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "oh "); }, "oh hello"},
        {"a wake", [](QuietEditor& e) { e.state->wakeup->signal(); }, "oh hello"},
        {"a key", [](QuietEditor& e) { e.type("x"); }, "oh ello"},
    };
    for (const Change& c : changes) {
        const std::size_t before = e.frames();
        c.make(e);
        e.turn();
        EXPECT_EQ(e.frames(), before + 1) << c.name;
        EXPECT_TRUE(e.row(0).find(c.shown) != std::string::npos || e.row(9).find(c.shown) != std::string::npos)
            << c.name << "\n" << e.screen();
        if (::testing::Test::HasFailure()) return;
        e.turn();
        e.turn();
        EXPECT_EQ(e.frames(), before + 1) << c.name << ": the turns after it";
    }
}

// An editor that has stood still a while waits long for input: with nothing due by the clock
// only a key or a worker's wake ends the wait. While something is due by the clock (here the Git
// gutter's diff, which waits for an edited text to stand still) the wait stays a second, so that
// it is not late; a key or a wake brings the short wait back.
TEST(FrameKeep, AStandingFrameWaitsLongerForInput) {
    using std::chrono::milliseconds;
    QuietEditor e("hello\nworld\n");
    e.clock.advance(milliseconds(500));  // the text has stood still since set-up
    const auto stand = [&] {
        for (std::uint32_t i = 0; i < kTurnsBeforeLongWait; ++i) e.turn();
        return e.terminal.last_poll_timeout();
    };
    EXPECT_EQ(stand(), milliseconds(60'000));
    e.type("x");
    e.turn();
    EXPECT_EQ(e.terminal.last_poll_timeout(), milliseconds(100));
    EXPECT_EQ(stand(), milliseconds(1000)) << "the gutter's diff is due by the clock";
    e.clock.advance(milliseconds(500));
    EXPECT_EQ(stand(), milliseconds(60'000)) << "the diff went out";
    e.state->wakeup->signal();
    e.turn();
    EXPECT_EQ(e.terminal.last_poll_timeout(), milliseconds(100));
}

TEST(FrameKeep, AYankHighlightIsDrawnUntilItFades) {
    QuietEditor e("hello\nworld\n");
    e.type("yy");
    const std::size_t yanked = e.frames();
    e.turn();
    EXPECT_EQ(e.frames(), yanked + 1);  // still shown, so drawn again
    e.clock.advance(std::chrono::milliseconds(250));
    e.turn();
    e.expect_as_composed_afresh("faded");
    const std::size_t faded = e.frames();
    e.turn();
    e.turn();
    EXPECT_EQ(e.frames(), faded);
}

// Moves, edits, scrolls, resizes, splits and messages, each followed by quiet turns: the frame
// on the terminal is then the one composed from the state as it is. (The frame of a key itself
// is composed with no time for the rows off screen, so it is compared once the turns are quiet.)
TEST(FrameKeep, EveryKeptFrameEqualsOneComposedAfresh) {
    QuietEditor e(numbered_lines(40));
    const std::function<void(QuietEditor&)> steps[] = {
        [](QuietEditor& e) { e.type("j"); },
        [](QuietEditor& e) { e.type("12j"); },
        [](QuietEditor& e) { e.type("x"); },
        [](QuietEditor& e) { e.type("inew \033"); },
        [](QuietEditor& e) { e.type("G"); },
        [](QuietEditor& e) { e.feed({tui::ResizeEvent{30, 7}}); },
        [](QuietEditor& e) { e.type("dd"); },
        [](QuietEditor& e) { e.state->status_message = "E: from a worker"; },
        [](QuietEditor& e) { e.type("gg"); },
        [](QuietEditor& e) { e.feed({tui::ResizeEvent{50, 12}}); },
        [](QuietEditor& e) { e.ex("vsp"); },
        [](QuietEditor& e) { e.type("u"); },
        [](QuietEditor& e) { e.buffer().replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "from outside\n"); },
        [](QuietEditor& e) { e.type("yyp"); },
        [](QuietEditor& e) { e.clock.advance(std::chrono::seconds(1)); },
    };
    int n = 0;
    for (const auto& step : steps) {
        const std::string name = "step " + std::to_string(++n);
        step(e);
        for (int i = 0; i < 3; ++i) e.turn();
        e.expect_as_composed_afresh(name);
    }
}

}  // namespace
}  // namespace nembra::app
