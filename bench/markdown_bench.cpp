#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/highlight_cache.hpp"
#include "core/src/markdown/line_rendering.hpp"

namespace {

using namespace nembra::core;

// Headings, emphasis, code, links, quotes, lists, task boxes and a small table, repeated.
std::string markdown_text(size_t bytes) {
    std::string s = "# Notes\n\n";
    for (int i = 0; s.size() < bytes; ++i)
        s += "## Part " + std::to_string(i) + "\n\nSome *text* with `code` and a [link](https://example.com/" +
             std::to_string(i) + ").\n> quoted **bold** text\n\n- item one\n- [ ] task two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n";
    return s;
}

constexpr uint64_t kRows = 70;

// One frame of a rendered window: the render structure of the screen's lines fetched once, the
// table geometry from its cache, each line projected, and the highlight spans of the screen.
void draw_screen(const Buffer& buffer, uint64_t top, uint64_t cursor, TableGeometryCache& tables,
                 HighlightCaches& highlights) {
    const uint64_t last = std::min(buffer.len_lines(), top + kRows);
    const uint64_t start = buffer.line_to_byte(top), end = buffer.line_to_byte(last);
    const std::vector<MarkdownRenderSpan> items =
        markdown_render_structure(buffer, start, end).value_or(std::vector<MarkdownRenderSpan>{});
    const std::vector<TableGeometry>& geometry = cached_table_geometry(tables, buffer, 4);
    for (uint64_t line = top; line < last; ++line) {
        MarkdownLineProjection p =
            markdown_line_projection({buffer, line, items, cursor, {}, 120, 4, geometry, MarkdownGlyphs::unicode()});
        benchmark::DoNotOptimize(p.projection.display_width);
    }
    benchmark::DoNotOptimize(visible_highlight_spans(highlights, buffer, start, end));
}

// One typed character in the middle of the file plus the frame that shows it, on the UI thread:
// what the run loop does per key (take a parse that landed, insert, draw). A reparse that
// outgrows its budget runs on the worker and is not counted here.
void BM_MarkdownTypedKeyAndFrame(benchmark::State& state) {
    Buffer buffer(markdown_text(static_cast<size_t>(state.range(0))));
    buffer.set_buffer_language(Language::Markdown);
    buffer.finish_syntax();
    const uint64_t line = buffer.len_lines() / 2;
    const uint64_t at = buffer.line_to_byte(line) + 2;
    TableGeometryCache tables;
    HighlightCaches highlights;
    bool inserted = false;
    for (auto _ : state) {
        buffer.take_finished_syntax();
        if (inserted) buffer.delete_range_raw(at, at + 1);
        else buffer.insert_text_raw(at, "y");
        inserted = !inserted;
        draw_screen(buffer, line - kRows / 2, at + 1, tables, highlights);
    }
    buffer.finish_syntax();
}
BENCHMARK(BM_MarkdownTypedKeyAndFrame)->Arg(20'000)->Arg(400'000)->Unit(benchmark::kMicrosecond);

// Drawing one 70-row rendered screen of an unchanged 400 KB file (the caches warm).
void BM_MarkdownRenderScreen(benchmark::State& state) {
    Buffer buffer(markdown_text(400'000));
    buffer.set_buffer_language(Language::Markdown);
    buffer.finish_syntax();
    TableGeometryCache tables;
    HighlightCaches highlights;
    const uint64_t top = buffer.len_lines() / 2;
    for (auto _ : state) draw_screen(buffer, top, 0, tables, highlights);
}
BENCHMARK(BM_MarkdownRenderScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
