/*
 * Checks how a direction step changes a split ratio held in thousandths, first against a drawn
 * pane width and then within the plain 0 to 1000 range.
 */
#include <gtest/gtest.h>

#include "app/src/view/pane_split.hpp"

namespace nembra::app {
namespace {

TEST(PaneSplit, RatioStepsOnlyWhenTheDrawnSplitMoves) {
    struct Case {
        std::uint16_t ratio;
        core::Direction direction;
        std::uint16_t width;
        bool moved;
        std::uint16_t after;
    };
    // The minimums are 24 and 20 columns and one column divides the panes, so width 101 leaves 24
    // to 80 for the first. From 980 a step still draws 80, so the ratio stays; 44 columns cannot
    // hold 24 + 1 + 20.
    const Case cases[] = {
        {500, core::Direction::Right, 101, true, 550},
        {1000, core::Direction::Right, 101, false, 1000},
        {980, core::Direction::Right, 101, false, 980},  // first pane already at its largest
        {200, core::Direction::Left, 101, false, 200},   // first pane already at its smallest
        {500, core::Direction::Left, 101, true, 450},
        {500, core::Direction::Up, 101, false, 500},
        {500, core::Direction::Right, 44, false, 500},   // no room for both minimums
    };
    for (const Case& c : cases) {
        std::uint16_t ratio = c.ratio;
        EXPECT_EQ(adjust_preview_split_ratio(ratio, c.direction, {0, 0, c.width, 30}, 24, 20),
                  c.moved)
            << c.ratio;
        EXPECT_EQ(ratio, c.after) << c.ratio;
    }
}

TEST(PaneSplit, StoredRatioStepsWithinItsBounds) {
    EXPECT_EQ(step_preview_ratio(980, core::Direction::Right), 1000);
    EXPECT_EQ(step_preview_ratio(30, core::Direction::Left), 0);
    EXPECT_EQ(step_preview_ratio(400, core::Direction::Up), 400);
}

}  // namespace
}  // namespace nembra::app
