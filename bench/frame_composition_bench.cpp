// One drawing phase of a turn: a 250x70 frame with two windows side by side on a highlighted
// C++ file, and the same frame over a 200,000-line file with soft wrap (the scrollbar's row
// counts are kept between frames, so an unchanged buffer costs only the visible lines).
#include <benchmark/benchmark.h>

#include <string>

#include "app/src/editor/run_loop_time.hpp"
#include "app/src/loop/frame_composition.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "bench/bench_texts.hpp"
#include "core/src/buffer.hpp"

namespace {

using namespace nembra;

std::string long_text() {
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "line " + std::to_string(i) + " with some text that is long enough to wrap in a narrow window\n";
    return text;
}

void compose(benchmark::State& bench, const std::string& text, core::Language language) {
    app::RunLoopState state;
    state.screen_size = {250, 70};
    state.theme = app::build_theme(app::ThemeId::CatppuccinMocha);
    state.buffers.emplace_back(text);
    state.buffers[0].set_buffer_language(language);
    core::Window left = core::make_window(state.buffers[0].id()), right = core::make_window(state.buffers[0].id());
    left.viewport_scroll_top = core::LineIndex{100};
    left.cursor.byte = state.buffers[0].line_to_byte(nembra::core::LineIndex{110});
    state.layout = core::Layout::split(core::SplitDirection::Vertical,
                                       {core::Layout::leaf(left), core::Layout::leaf(right)}, {1, 1});
    for (auto _ : bench) {
        app::ComposedFrame frame = app::compose_frame(state, app::RunLoopClockTime{});
        benchmark::DoNotOptimize(frame.frame.cells.data());
    }
}

void BM_ComposeTwoHighlightedWindows(benchmark::State& bench) { compose(bench, highlighted_cpp_bench_text(), core::Language::Cpp); }
void BM_ComposeLongWrappedFile(benchmark::State& bench) {
    compose(bench, long_text(), core::Language::PlainText);
}
BENCHMARK(BM_ComposeTwoHighlightedWindows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeLongWrappedFile)->Unit(benchmark::kMicrosecond);

}  // namespace
