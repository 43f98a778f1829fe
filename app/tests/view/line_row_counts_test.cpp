#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "app/src/view/line_row_counts.hpp"

namespace nembra::app {
namespace {

using Line = LineRowCounts::Line;

// Every query of the structure against the same question asked of a plain vector.
void expect_same(const LineRowCounts& counts, const std::vector<Line>& model, int step) {
    ASSERT_EQ(counts.size(), model.size()) << step;
    std::uint64_t rows = 0, uncounted = 0;
    for (std::size_t line = 0; line < model.size(); ++line) {
        ASSERT_EQ(counts.at(line), model[line]) << step << " line " << line;
        ASSERT_EQ(counts.rows_before(line), rows) << step << " line " << line;
        // The first and the last row of a line lead back to it; a line of no rows is skipped.
        if (model[line].rows > 0) {
            ASSERT_EQ(counts.line_at_row(rows), line) << step << " line " << line;
            ASSERT_EQ(counts.line_at_row(rows + model[line].rows - 1), line) << step << " line " << line;
        }
        rows += model[line].rows;
        uncounted += model[line].counted ? 0 : 1;
    }
    ASSERT_EQ(counts.total(), rows) << step;
    ASSERT_EQ(counts.rows_before(model.size() + 5), rows) << step;
    ASSERT_EQ(counts.uncounted(), uncounted) << step;
    ASSERT_EQ(counts.line_at_row(rows + 100), model.empty() ? 0 : model.size() - 1) << step;
}

// Random edits of every size (single lines, runs across several chunks, the whole text, into
// an empty one), so that chunks are split, joined, emptied and made again.
TEST(LineRowCounts, RandomEditsMatchAPlainVector) {
    std::mt19937 random(11);
    for (const std::uint64_t start : {0u, 1u, 700u, 3000u}) {
        LineRowCounts counts;
        counts.assign(start, 1);
        std::vector<Line> model(start, Line{1, false});
        expect_same(counts, model, -1);
        for (int step = 0; step < 400; ++step) {
            const auto random_line = [&] { return Line{static_cast<std::uint32_t>(random() % 5), random() % 3 != 0}; };
            const std::uint64_t size = model.size();
            switch (random() % 8) {
                case 7: {  // a wider pane: lines of one counted row stay, the rest become guesses
                    counts.keep_one_row_lines();
                    for (Line& l : model)
                        if (!(l.counted && l.rows == 1)) l.counted = false;
                    break;
                }
                case 6: {  // a run of lines, within a chunk or across several, to one counted row each
                    if (size == 0) break;
                    const std::uint64_t first = random() % size;
                    const std::uint64_t n = random() % (std::min<std::uint64_t>(size - first, 900) + 1);
                    counts.set_one_row(first, n);
                    std::fill_n(model.begin() + static_cast<std::ptrdiff_t>(first), n, Line{1, true});
                    break;
                }
                case 0:
                case 1: {  // set one line
                    if (size == 0) break;
                    const std::uint64_t at = random() % size;
                    model[at] = random_line();
                    counts.set(at, model[at]);
                    break;
                }
                default: {  // replace a run, mostly short, now and then long or the whole text
                    const std::uint64_t first = size == 0 ? 0 : random() % (size + 1);
                    const std::uint64_t longest = random() % 10 == 0 ? size - first : std::min<std::uint64_t>(3, size - first);
                    const std::uint64_t erased = longest == 0 ? 0 : random() % (longest + 1);
                    std::vector<Line> inserted(random() % 10 == 0 ? random() % 1200 : random() % 4);
                    for (Line& l : inserted) l = random_line();
                    counts.replace(first, erased, inserted);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                                model.begin() + static_cast<std::ptrdiff_t>(first + erased));
                    model.insert(model.begin() + static_cast<std::ptrdiff_t>(first), inserted.begin(), inserted.end());
                    break;
                }
            }
            if (step % 20 == 0 || model.size() < 50) expect_same(counts, model, step);
        }
        expect_same(counts, model, 400);
    }
}

// Lines erased one at a time from the front and put back one at a time at the end, as `dd`
// and `o` held do, wander every line through chunks that shrink, join and split.
TEST(LineRowCounts, LinesErasedAtOneEndAndAddedAtTheOtherKeepTheirRows) {
    LineRowCounts counts;
    std::vector<Line> model;
    for (std::uint32_t k = 0; k < 2000; ++k) model.push_back(Line{k % 7, k % 2 == 0});
    counts.replace(0, 0, model);
    for (int step = 0; step < 3000; ++step) {
        const Line moved = model.front();
        model.erase(model.begin());
        counts.replace(0, 1, {});
        model.push_back(moved);
        counts.replace(counts.size(), 0, std::vector<Line>{moved});
    }
    expect_same(counts, model, 0);
    counts.clear();
    expect_same(counts, {}, 1);
}

TEST(LineRowCounts, RowsAboveTheCapAreKeptAtTheCap) {
    LineRowCounts counts;
    counts.assign(3, 2);
    counts.set(1, Line{0xFFFFFFFFu, true});
    EXPECT_EQ(counts.at(1), (Line{LineRowCounts::kMaxRows, true}));
    EXPECT_EQ(counts.total(), 4u + LineRowCounts::kMaxRows);
    EXPECT_EQ(counts.uncounted(), 2u);
}

}  // namespace
}  // namespace nembra::app
