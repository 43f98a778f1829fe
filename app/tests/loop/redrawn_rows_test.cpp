// A frame drawn over the last one after the cursor alone moved names the rows it drew again, and
// the terminal compares only those; a move along one line draws none of the pane's rows. The headless terminal aborts on a row left out that differs
// from the frame before, so every frame of these turns is checked for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/loop/frame_composition.hpp"
#include "app/tests/loop/editor_fixture.hpp"

namespace nembra::app {
namespace {

std::set<std::uint16_t> named_rows(const tui::RedrawnRows& redrawn) {
    std::set<std::uint16_t> rows;
    for (const tui::RedrawnRows::Band& band : redrawn.bands())
        for (std::uint16_t y = band.top; y < band.end; ++y) rows.insert(y);
    return rows;
}

TEST(RedrawnRows, ACursorMoveNamesTheRowsOfItsLinesAndTheStatusRow) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + " of the text\n";
    // Wrapped over three rows of the 40 columns.
    text.insert(text.find("line 4 "), std::string(90, 'w') + " long\n");
    Editor e(startup_with(text), {40, 20});
    e.state->spell.reset();  // its results land whenever its thread is done
    e.terminal.waits_time_out = true;
    for (int i = 0; i < 3; ++i) e.turn();

    const std::uint16_t status_row = static_cast<std::uint16_t>(e.terminal.last_frame()->height - 1);
    // The rows named by every frame of a move: its own, and the one after the upkeep.
    std::set<std::uint16_t> rows;
    bool every_row = false;
    e.terminal.on_present = [&](const tui::Frame&, tui::CursorRequest) {
        every_row = every_row || e.terminal.last_redrawn().every_row();
        rows.merge(named_rows(e.terminal.last_redrawn()));
    };
    const char* moves[] = {"j", "j", "j", "j", "k", "k", "w", "e", "$", "0", "3j", "gg"};
    const auto cursor_line = [&] { return e.shown().byte_to_line(e.focused().cursor.byte); };
    for (const char* move : moves) {
        const std::uint16_t from = e.terminal.last_cursor()->y;
        const core::LineIndex from_line = cursor_line();
        const std::string_view keys = move;
        e.type(keys.substr(0, keys.size() - 1));  // a count is drawn whole: it shows on the status row
        e.turn();
        rows.clear();
        every_row = false;
        e.type(keys.substr(keys.size() - 1));
        e.turn();
        ASSERT_TRUE(e.terminal.last_cursor()) << move;
        const std::uint16_t to = e.terminal.last_cursor()->y;
        ASSERT_FALSE(every_row) << move;
        EXPECT_TRUE(rows.contains(status_row)) << move;
        if (cursor_line() != from_line) {
            EXPECT_TRUE(rows.contains(from) && rows.contains(to)) << move;
            EXPECT_LT(rows.size(), 8u) << move << ": the header row, two lines of at most three rows, the status row";
        } else {
            // Along its line the cursor changes none of the pane's cells.
            EXPECT_LT(rows.size(), 3u) << move << ": the header row and the status row";
        }
        EXPECT_TRUE(*e.terminal.last_frame() == compose_frame(*e.state, e.clock.now()).frame) << move;
    }

    // A frame that is not a cursor move names every row.
    e.type("x");
    e.turn();
    EXPECT_TRUE(every_row);
}

// The frame of a key that only moved the cursor is out before the upkeep that follows the key
// (workers' results, requests, timers). The turn after it composes again once that has run, wake
// or none: what the upkeep changed is on the terminal before the next key is read.
TEST(RedrawnRows, ACursorMoveIsDrawnBeforeTheUpkeepAndTheUpkeepBeforeTheNextKey) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
    Editor e(startup_with(text), {40, 20});
    e.state->spell.reset();  // its results land whenever its thread is done
    e.terminal.waits_time_out = true;  // as an idle console's: no wake
    for (int i = 0; i < 3; ++i) e.turn();
    ASSERT_TRUE(e.terminal.last_cursor());
    const std::uint16_t before = e.terminal.last_cursor()->y;
    std::vector<std::string_view> trace;
    std::size_t steps_before_present = SIZE_MAX;
    e.terminal.on_present = [&](const tui::Frame&, tui::CursorRequest) {
        steps_before_present = std::min(steps_before_present, trace.size());
    };
    e.state->drain_trace = &trace;
    e.type("j");  // one turn: the key is read and dispatched, and its frame is presented
    e.state->drain_trace = nullptr;
    ASSERT_TRUE(e.terminal.last_cursor());
    EXPECT_EQ(e.terminal.last_cursor()->y, before + 1) << "the move is on the terminal with the turn that read it";
    EXPECT_EQ(steps_before_present, trace.size()) << "no step of the upkeep ran between the key and its frame";
    EXPECT_FALSE(e.terminal.last_redrawn().every_row());

    // Relative numbers stand for anything the upkeep may change with no wake.
    e.state->settings.line_number_mode = LineNumberMode::Relative;
    e.turn();
    EXPECT_TRUE(*e.terminal.last_frame() == compose_frame(*e.state, e.clock.now()).frame);
}

}  // namespace
}  // namespace nembra::app
