// Drawing a full 250x70 pane of a highlighted C++ file, with soft wrap and without.
#include <benchmark/benchmark.h>

#include <string>

#include "app/src/view/pane_render.hpp"
#include "bench/bench_texts.hpp"
#include "core/src/buffer.hpp"
#include "core/src/highlight.hpp"

namespace {

using namespace nembra;

// The spans for the whole buffer are computed once before the loop, so highlighting stays out of
// the timings. Both caches live across iterations, so later frames can reuse what the first one
// left in them.
void draw_pane(benchmark::State& state, bool wrap) {
    core::Buffer buffer(highlighted_cpp_bench_text());
    buffer.set_buffer_language(core::Language::Cpp);
    const auto config = core::highlight_config_for_language(core::Language::Cpp);
    // Without spans the pane is still drawn; the spans counter then reads 0 and the timings are
    // not those of highlighted text.
    const auto spans = buffer.buffer_highlight_spans(*config, 0, buffer.len_bytes()).value_or(std::vector<core::HighlightSpan>{});
    const app::Theme theme = app::build_theme(app::ThemeId::CatppuccinMocha);
    core::Window window = core::make_window(buffer.id());
    window.viewport_scroll_top = core::LineIndex{100};
    // The cursor sits ten lines below the first line shown, so the buffer needs at least 111
    // lines.
    window.cursor.byte = buffer.line_to_byte(nembra::core::LineIndex{110});
    app::ProjectionCache cache;
    app::TableGeometryCache tables;
    const core::Rect rect{0, 0, 250, 70};
    app::PaneInputs in{.theme = theme, .spans = spans, .soft_wrap = wrap, .cursor_line_highlight = true};
    for (auto _ : state) {
        // Each iteration draws into a new frame, so making the frame is timed too.
        tui::Frame frame = tui::new_frame(250, 70);
        app::render_buffer_pane(cache, tables, frame, rect, buffer, window, in);
        benchmark::DoNotOptimize(frame.cells.data());
    }
    state.counters["spans"] = static_cast<double>(spans.size());
}

void BM_PaneDrawWrapped(benchmark::State& state) { draw_pane(state, true); }
void BM_PaneDrawUnwrapped(benchmark::State& state) { draw_pane(state, false); }
BENCHMARK(BM_PaneDrawWrapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneDrawUnwrapped)->Unit(benchmark::kMicrosecond);

}  // namespace
