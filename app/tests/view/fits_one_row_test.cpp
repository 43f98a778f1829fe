#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/src/view/line_layout.hpp"
#include "app/src/view/pane_geometry.hpp"

namespace nembra::app {
namespace {

bool fits(std::string_view line, std::uint64_t width, std::uint32_t tab) {
    const core::Buffer buffer{std::string(line)};
    return fits_one_row(buffer, content_range(buffer, core::LineIndex{0}), width, tab, {});
}

TEST(FitsOneRow, TabsCountAsAWholeStop) {
    struct Case {
        std::string_view line;
        std::uint64_t width;
        std::uint32_t tab;
        bool fits;
    } cases[] = {
        {"\tint x;", 20, 8, true},             // 6 + 8 = 14 columns at most
        {"\t\tint x;", 20, 8, false},          // 22 columns: it wraps
        {"\t\tx", 17, 8, false},               // 17 at most: the row must have one to spare
        {"\t\tx", 18, 8, true},
        {" \tx", 11, 8, true},                 // 10 at most, 9 in fact
        {"\t\t\t\t", 5, 1, true},              // a tab of one column is its byte
        {"short", 6, 4, true},
        {"short", 5, 4, false},
    };
    for (const Case& c : cases) EXPECT_EQ(fits(c.line, c.width, c.tab), c.fits) << c.line << " " << c.width;
}

// The shortcut may only ever say "one row" of a line that the layout puts on one row.
TEST(FitsOneRow, NeverSaysOneRowOfAWrappedLine) {
    const std::string_view pieces[] = {"\t", "a", " ", "\xc3\xa9", "\xe6\xbc\xa2", "e\xcc\x81", "\x01", "ab cd"};
    std::mt19937 rng(7);
    int fitted_with_tabs = 0;
    for (int round = 0; round < 5000; ++round) {
        std::string line;
        for (int n = static_cast<int>(rng() % 12); n > 0; --n) line += pieces[rng() % std::size(pieces)];
        const std::uint64_t width = 1 + rng() % 30;
        const std::uint32_t tab = 1 + rng() % 8;
        if (!fits(line, width, tab)) continue;
        const core::Buffer buffer{line};
        EXPECT_EQ(visual_line_layout(buffer, core::LineIndex{0}, width, tab, {}).row_count, 1u)
            << ::testing::PrintToString(line) << " width " << width << " tab " << tab;
        fitted_with_tabs += line.find('\t') != std::string::npos;
    }
    EXPECT_GT(fitted_with_tabs, 100);  // lines with tabs did take the shortcut
}

}  // namespace
}  // namespace nembra::app
