// Laying out one line is done for every drawn line every turn, so it must stay cheap for the
// lines of a full screen and bounded for a very long line in a window without soft wrap.
#include <benchmark/benchmark.h>

#include <string>

#include "app/src/view/line_layout.hpp"
#include "app/src/view/line_layout_query.hpp"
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

}  // namespace
