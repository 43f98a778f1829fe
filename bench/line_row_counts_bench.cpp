// The wrapped-row counts a window keeps per line, at 1k and 1M lines: the cost of an edit that
// changes the line count (a `dd` and its undo, an Enter) and of the scrollbar's queries must not
// follow the number of lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/src/view/line_row_counts.hpp"

namespace {

using nembra::app::LineRowCounts;

LineRowCounts counted_lines(std::uint64_t n) {
    LineRowCounts counts;
    counts.assign(n, 1);
    for (std::uint64_t line = 0; line < n; line += 3) counts.set(line, LineRowCounts::Line{2, true});
    return counts;
}

// One line erased in the middle and put back, as `dd` then `u`.
void BM_LineRowCountsEraseAndInsertLine(benchmark::State& state) {
    LineRowCounts counts = counted_lines(static_cast<std::uint64_t>(state.range(0)));
    const std::uint64_t at = counts.size() / 2;
    const std::vector<LineRowCounts::Line> line{{2, true}};
    for (auto _ : state) {
        counts.replace(at, 1, {});
        counts.replace(at, 0, line);
    }
    benchmark::DoNotOptimize(counts.total());
}
BENCHMARK(BM_LineRowCountsEraseAndInsertLine)->Arg(1000)->Arg(1'000'000);

// Enter held in the middle: one line becomes two, chunk after chunk splits; counted per line
// inserted, the lines made again between batches outside the timing.
void BM_LineRowCountsSplitLine(benchmark::State& state) {
    const std::uint64_t n = static_cast<std::uint64_t>(state.range(0));
    LineRowCounts counts = counted_lines(n);
    std::uint64_t at = n / 2;
    const std::vector<LineRowCounts::Line> two{{1, true}, {1, true}};
    for (auto _ : state) {
        counts.replace(at++, 1, two);
        if (counts.size() >= 2 * n) {
            state.PauseTiming();
            counts = counted_lines(n);
            at = n / 2;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(counts.total());
}
BENCHMARK(BM_LineRowCountsSplitLine)->Arg(1000)->Arg(1'000'000);

// What the scrollbar asks each frame and a drag of its thumb.
void BM_LineRowCountsQueries(benchmark::State& state) {
    const LineRowCounts counts = counted_lines(static_cast<std::uint64_t>(state.range(0)));
    std::uint64_t line = 0;
    for (auto _ : state) {
        line = (line * 2654435761u + 12345) % counts.size();
        benchmark::DoNotOptimize(counts.rows_before(line));
        benchmark::DoNotOptimize(counts.line_at_row(line));
    }
}
BENCHMARK(BM_LineRowCountsQueries)->Arg(1000)->Arg(1'000'000);

}  // namespace
