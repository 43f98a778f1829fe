#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "app/src/view/pane_highlight.hpp"
#include "bench/large_texts.hpp"
#include "app/src/view/pane_render.hpp"
#include "core/src/highlight_cache.hpp"
#include "core/src/markdown/line_rendering.hpp"
#include "core/src/outline.hpp"

namespace {

using namespace nembra::core;

constexpr uint16_t kRows = 70;

// One frame of a rendered window as the run loop draws it: the projection cache brought up to
// date (render structure and table geometry of the screen's lines, each line projected), the
// highlight spans of the screen, and the pane drawn.
struct RenderedWindow {
    nembra::app::ProjectionCache cache;
    TableGeometryCache tables;
    HighlightCaches highlights;
    nembra::app::Theme theme = nembra::app::build_theme(nembra::app::ThemeId::CatppuccinMocha);
    Window window = make_window(BufferId{1});

    void draw(const Buffer& buffer, uint64_t top, uint64_t cursor) {
        window.viewport_scroll_top = LineIndex{top};
        window.cursor.byte = nembra::core::ByteOffset{cursor};
        const Rect rect{0, 0, 120, kRows};
        nembra::app::PaneInputs in{.theme = theme, .markdown_rendering = true};
        const SharedSpans spans = nembra::app::pane_highlight_spans(highlights, buffer, window, rect, in);
        in.spans = *spans;
        nembra::tui::Frame frame = nembra::tui::new_frame(rect.width, rect.height);
        nembra::app::render_buffer_pane(cache, tables, frame, rect, buffer, window, in);
        benchmark::DoNotOptimize(frame.cells.data());
    }
};

// One typed character in the middle of the file plus the frame that shows it, on the UI thread:
// what the run loop does per key (take a parse that landed, insert, draw). A reparse that
// outgrows its budget runs on the worker and is not counted here.
void BM_MarkdownTypedKeyAndFrame(benchmark::State& state) {
    Buffer buffer(nembra::bench::markdown_notes_text(static_cast<size_t>(state.range(0))));
    buffer.set_buffer_language(Language::Markdown);
    buffer.finish_syntax();
    const uint64_t line = buffer.len_lines() / 2;
    const nembra::core::ByteOffset at = buffer.line_to_byte(nembra::core::LineIndex{line}) + 2;
    RenderedWindow window;
    bool inserted = false;
    for (auto _ : state) {
        buffer.take_finished_syntax();
        if (inserted) buffer.replace_text_range(at, at + 1, "");
        else buffer.replace_text_range(at, at, "y");
        inserted = !inserted;
        window.draw(buffer, line - kRows / 2, (at + 1).value());
    }
    buffer.finish_syntax();
}
BENCHMARK(BM_MarkdownTypedKeyAndFrame)->Arg(20'000)->Arg(400'000)->Unit(benchmark::kMicrosecond);

// Drawing one 70-row rendered screen of an unchanged 400 KB file after a cursor move: every
// line of the screen projected again, the tables' measures reused.
void BM_MarkdownRenderScreen(benchmark::State& state) {
    Buffer buffer(nembra::bench::markdown_notes_text(400'000));
    buffer.set_buffer_language(Language::Markdown);
    buffer.finish_syntax();
    RenderedWindow window;
    const uint64_t top = buffer.len_lines() / 2;
    uint64_t cursor = 0;
    for (auto _ : state) window.draw(buffer, top, cursor++ % 2);
}
BENCHMARK(BM_MarkdownRenderScreen)->Unit(benchmark::kMicrosecond);

// A fresh parse of a 400 KB file (the block tree, the inline trees left until read): what a
// reparse that reuses nothing costs.
void BM_MarkdownFreshParse(benchmark::State& state) {
    const std::string text = nembra::bench::markdown_notes_text(400'000);
    for (auto _ : state) {
        auto tree = new_syntax_tree(Language::Markdown, TextChunks(text));
        benchmark::DoNotOptimize(tree->main_tree());
    }
}
BENCHMARK(BM_MarkdownFreshParse)->Unit(benchmark::kMillisecond);

// A letter typed before the first line's `#` of a 400 KB file and erased again, each brought to
// a settled tree and outline: the heading becomes a paragraph, which moves every section after
// it up a level, the most a one-byte edit changes in the block structure.
void BM_MarkdownHeadingTypedOverReparseAndOutline(benchmark::State& state) {
    Buffer buffer(nembra::bench::markdown_notes_text(400'000));
    buffer.set_buffer_language(Language::Markdown);
    buffer.finish_syntax();
    const auto query = shared_outline_query(Language::Markdown);
    bool inserted = false;
    size_t items = 0;
    for (auto _ : state) {
        if (inserted) buffer.replace_text_range(ByteOffset{0}, ByteOffset{1}, "");
        else buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
        inserted = !inserted;
        buffer.finish_syntax();
        if (state.range(0)) items = buffer_outline_items(buffer, *query)->size();
    }
    state.counters["items"] = double(items);
}
BENCHMARK(BM_MarkdownHeadingTypedOverReparseAndOutline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
