// Laying out one line is done for every drawn line every turn, so it must stay cheap for the
// lines of a full screen and bounded for a very long line, with or without soft wrap.
#include <benchmark/benchmark.h>

#include <string>

#include "app/src/view/line_layout.hpp"
#include "app/src/view/line_layout_query.hpp"
#include "app/src/view/long_line_layout.hpp"
#include "bench/bench_texts.hpp"
#include "core/src/buffer.hpp"
#include "core/src/grapheme.hpp"

namespace {

using namespace nembra;

std::string mixed_line(std::size_t repeats) {
    std::string s;
    for (std::size_t k = 0; k < repeats; ++k)
        s += "let x\t= \xE4\xB8\xAD\xE6\x96\x87 + e\xCC\x81 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD; ";
    return s;
}

// One 120-column line of code-like text, soft-wrapped at 80 columns.
void BM_WrapScreenLine(benchmark::State& state) {
    const std::string line = mixed_line(5);
    for (auto _ : state) {
        app::VisualLine v = app::build_visual_line(app::layout_unwrapped_line(0, line, 4), 80, false);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_WrapScreenLine);

// A 1 MiB line in a window without soft wrap: only the visible 200 columns are laid out.
void BM_ClipHugeLine(benchmark::State& state) {
    const std::string line = mixed_line(1 << 15);
    for (auto _ : state) {
        app::VisualLine v =
            app::plain_line_layout(line, {0, line.size()}, 200, true, 4);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ClipHugeLine);

// A mouse hit on a long soft-wrapped line.
void BM_HitTestWrappedLine(benchmark::State& state) {
    const std::string line = mixed_line(200);
    const app::VisualLine v =
        app::build_visual_line(app::layout_unwrapped_line(0, line, 4), 80, false);
    for (auto _ : state) benchmark::DoNotOptimize(app::source_offset_at_display(v, 40, 79, false));
}
BENCHMARK(BM_HitTestWrappedLine);

// The first screen of the 5 MB line soft-wrapped at 80 columns, opened: 40 rows laid out, and
// only the rows before them found.
void BM_FirstScreenOf5MBLine(benchmark::State& state) {
    const std::string text = minified_line();
    for (auto _ : state) {
        state.PauseTiming();
        const core::Buffer buffer = core::buffer_from_text(text);
        state.ResumeTiming();
        const app::LineRange line{0, buffer.len_bytes()};
        benchmark::DoNotOptimize(app::long_line_rows_layout(buffer, line, 80, 4, {}, 0, 40));
    }
}
BENCHMARK(BM_FirstScreenOf5MBLine)->Unit(benchmark::kMicrosecond);

// All rows of the 5 MB line counted (the scrollbar's total, counted a slice at a time after the
// first frame, or at once by a move that needs the last row).
void BM_AllRowsOf5MBLine(benchmark::State& state) {
    const std::string text = minified_line();
    for (auto _ : state) {
        state.PauseTiming();
        const core::Buffer buffer = core::buffer_from_text(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(app::long_line_row_count(buffer, {0, buffer.len_bytes()}, 80, 4, {}));
    }
}
BENCHMARK(BM_AllRowsOf5MBLine)->Unit(benchmark::kMillisecond);

// A key typed at the start of the 5 MB line: its rows counted again and the screen laid out.
void BM_KeyTypedInto5MBLine(benchmark::State& state) {
    core::Buffer buffer = core::buffer_from_text(minified_line());
    app::long_line_row_count(buffer, {0, buffer.len_bytes()}, 80, 4, {});
    for (auto _ : state) {
        buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "Q");
        const app::LineRange line{0, buffer.len_bytes()};
        benchmark::DoNotOptimize(app::long_line_row_count(buffer, line, 80, 4, {}));
        benchmark::DoNotOptimize(app::long_line_rows_layout(buffer, line, 80, 4, {}, 0, 40));
    }
}
BENCHMARK(BM_KeyTypedInto5MBLine)->Unit(benchmark::kMicrosecond);

// A screen in the middle of the 5 MB line, its rows already counted: what a frame costs there.
void BM_ScreenInsideA5MBLine(benchmark::State& state) {
    const core::Buffer buffer = core::buffer_from_text(minified_line());
    const app::LineRange line{0, buffer.len_bytes()};
    const std::size_t middle = app::long_line_row_count(buffer, line, 80, 4, {}) / 2;
    for (auto _ : state) benchmark::DoNotOptimize(app::long_line_rows_layout(buffer, line, 80, 4, {}, middle, 40));
}
BENCHMARK(BM_ScreenInsideA5MBLine)->Unit(benchmark::kMicrosecond);

}  // namespace
