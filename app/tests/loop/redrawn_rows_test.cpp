// A frame drawn over the last one after the cursor alone moved names the rows it drew again, and
// the terminal compares only those. The headless terminal aborts on a row left out that differs
// from the frame before, so every frame of these turns is checked for it.

#include <gtest/gtest.h>

#include <set>
#include <string>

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
    const char* moves[] = {"j", "j", "j", "j", "k", "k", "w", "e", "$", "0", "3j", "gg"};
    for (const char* move : moves) {
        const std::uint16_t from = e.terminal.last_cursor()->y;
        e.type(move);
        e.turn();
        ASSERT_TRUE(e.terminal.last_cursor()) << move;
        const std::uint16_t to = e.terminal.last_cursor()->y;
        const tui::RedrawnRows& redrawn = e.terminal.last_redrawn();
        ASSERT_FALSE(redrawn.every_row()) << move;
        const std::set<std::uint16_t> rows = named_rows(redrawn);
        EXPECT_TRUE(rows.contains(from) && rows.contains(to) && rows.contains(status_row)) << move;
        EXPECT_LT(rows.size(), 8u) << move << ": the header row, two lines of at most three rows, the status row";
        EXPECT_TRUE(*e.terminal.last_frame() == compose_frame(*e.state, e.clock.now()).frame) << move;
    }

    // A frame that is not a cursor move names every row.
    e.type("x");
    e.turn();
    EXPECT_TRUE(e.terminal.last_redrawn().every_row());
}

}  // namespace
}  // namespace nembra::app
