#include <gtest/gtest.h>

#include <string>

#include "app/src/view/long_line_layout.hpp"
#include "app/src/view/pane_highlight.hpp"
#include "app/src/view/pane_render.hpp"
#include "core/tests/compiled_queries.hpp"

namespace nembra::app {
namespace {

TEST(PaneHighlight, RangeCoversTheLinesThePaneCanShow) {
    core::Buffer b("a\nbb\nccc\ndddd\n");  // 5 lines, the last one empty
    core::Window w = core::make_window(b.id());
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    const PaneInputs in{.theme = theme};
    struct Case {
        std::uint64_t top;
        std::uint16_t height;
        ByteRange expected;
    };
    const Case cases[] = {
        {0, 2, {core::ByteOffset{0}, core::ByteOffset{5}}},   // lines 0 and 1
        {1, 2, {core::ByteOffset{2}, core::ByteOffset{9}}},   // lines 1 and 2
        {2, 9, {core::ByteOffset{5}, core::ByteOffset{14}}},  // past the last line: to the end of the text
        {4, 1, {core::ByteOffset{14}, core::ByteOffset{14}}},
        {7, 3, {core::ByteOffset{14}, core::ByteOffset{14}}},  // a stale top line beyond the text
        {0, 0, {core::ByteOffset{0}, core::ByteOffset{0}}},
    };
    for (const Case& c : cases) {
        w.viewport_scroll_top = core::LineIndex{c.top};
        EXPECT_EQ(pane_highlight_range(b, w, Rect{0, 0, 40, c.height}, in), c.expected) << c.top << "+" << c.height;
    }
}

// The first cell on screen row `y` showing `text`, after the gutter.
std::uint16_t column_of(const tui::Frame& f, std::uint16_t y, std::string_view text) {
    std::string row;
    for (std::uint16_t x = 0; x < f.width; ++x) row += tui::cell_at(f, x, y).symbol;
    const size_t at = row.find(text, 6);
    EXPECT_NE(at, std::string::npos) << text << " in '" << row << "'";
    return static_cast<std::uint16_t>(at);  // the samples are ASCII: bytes are cells
}

// Panes colour each cell with the theme's colour of the capture over its text, Markdown
// inline captures included.
TEST(PaneHighlight, FrameColoursCapturesOfRustMarkdownAndCmake) {
    struct Probe {
        std::uint16_t row;
        const char* text;
        const char* capture;
    };
    struct Case {
        core::Language language;
        std::string text;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {core::Language::Rust,
         "// note\nfn main() {\n    let s = \"hi\";\n}\n",
         {{0, "// note", "comment"}, {1, "fn", "keyword"}, {2, "let", "keyword"}, {2, "\"hi\"", "string"}}},
        {core::Language::Markdown,
         "intro\n\n# Head *em*\n\nSome **bold** text\n",
         {{2, "#", "markup.heading.marker.1"}, {2, "Head", "markup.heading.1"}, {2, "em", "markup.italic"},
          {4, "bold", "markup.bold"}}},
        {core::Language::Cmake,
         "if(X)\n  set(A \"v\")\nendif()\n",
         {{0, "if", "keyword.conditional"}, {1, "\"v\"", "string"}, {2, "endif", "keyword.conditional"}}},
    };
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    nembra::testing::compile_queries({core::Language::Rust, core::Language::Markdown, core::Language::Cmake});
    core::HighlightCaches caches;
    for (const Case& c : cases) {
        core::Buffer buffer(c.text);
        buffer.syntax_parse_budget = std::nullopt;  // a loaded machine must not leave the parse to a worker
        buffer.set_buffer_language(c.language);
        core::Window window = core::make_window(buffer.id());
        const Rect rect{0, 0, 40, 6};
        PaneInputs in{.theme = theme};
        const core::SharedSpans spans = pane_highlight_spans(caches, buffer, window, rect, in);
        ASSERT_FALSE(spans->empty());
        in.spans = *spans;
        ProjectionCache cache;
        TableGeometryCache tables;
        tui::Frame f = tui::new_frame(rect.width, rect.height);
        render_buffer_pane(cache, tables, f, rect, buffer, window, in);
        for (const Probe& p : c.probes) {
            const std::uint16_t x = column_of(f, p.row, p.text);
            const OptColor want = capture_color(theme, p.capture);
            ASSERT_TRUE(want) << p.capture;
            for (size_t k = 0; k < std::string_view(p.text).size(); ++k)
                EXPECT_EQ(tui::cell_at(f, static_cast<std::uint16_t>(x + k), p.row).style.fg, want)
                    << int(c.language) << " '" << p.text << "' cell " << k;
        }
        // Text no capture claims keeps the default colour.
        EXPECT_EQ(tui::cell_at(f, static_cast<std::uint16_t>(column_of(f, c.probes.back().row, " ")), c.probes.back().row)
                      .style.fg,
                  std::nullopt);
    }
}

// The pane drawn with `spans`, from caches of its own.
tui::Frame drawn_with(std::span<const core::HighlightSpan> spans, PaneInputs in, const core::Buffer& buffer,
                      const core::Window& window, Rect rect) {
    in.spans = spans;
    ProjectionCache cache;
    TableGeometryCache tables;
    tui::Frame f = tui::new_frame(rect.width, rect.height);
    render_buffer_pane(cache, tables, f, rect, buffer, window, in);
    return f;
}

// A minified script is one line: only the rows the pane shows of it are queried, and they are
// coloured exactly as a query over the whole text colours them.
TEST(PaneHighlight, ALongLineIsQueriedOnlyWhereThePaneShowsIt) {
    std::string text = "let x = 1;\n";
    for (int i = 0; text.size() < 200'000; ++i)
        text += "var a" + std::to_string(i) + "=function(b,c){return b*" + std::to_string(i) + "+c.k};";
    text += "\nlet y = \"two\";\n";
    core::Buffer buffer(text);
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(core::Language::JavaScript);
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    nembra::testing::compile_queries({core::Language::JavaScript});
    core::HighlightCaches caches;
    const core::SharedSpans whole = core::visible_highlight_spans(caches, buffer, 0, buffer.len_bytes());
    ASSERT_FALSE(whole->empty());

    const Rect rect{0, 0, 60, 8};
    struct Case {
        std::uint64_t top;
        std::uint64_t top_row;
    };
    // Inside the line; at its last rows with the next line below; above it, from the first line.
    const std::size_t rows =
        long_line_row_count(buffer, content_range(buffer, core::LineIndex{1}), text_area_width(rect, buffer.len_lines()), 4, {});
    const Case cases[] = {{1, 2500}, {1, rows - 3}, {0, 0}};
    for (const Case& c : cases) {
        core::Window window = core::make_window(buffer.id());
        window.viewport_scroll_top = core::LineIndex{c.top};
        window.viewport_scroll_top_visual_row = c.top_row;
        PaneInputs in{.theme = theme};
        const ByteRange r = pane_highlight_range(buffer, window, rect, in);
        EXPECT_LT(r.end - r.start, 4096u) << c.top_row;
        const core::SharedSpans part = pane_highlight_spans(caches, buffer, window, rect, in);
        const tui::Frame got = drawn_with(*part, in, buffer, window, rect);
        const tui::Frame want = drawn_with(*whole, in, buffer, window, rect);
        std::size_t coloured = 0;
        for (std::uint16_t y = 0; y < rect.height; ++y)
            for (std::uint16_t x = 0; x < rect.width; ++x) {
                EXPECT_EQ(tui::cell_at(got, x, y).style, tui::cell_at(want, x, y).style) << x << "," << y;
                coloured += tui::cell_at(want, x, y).style.fg.has_value();
            }
        EXPECT_GT(coloured, 50u) << c.top_row;
    }
}

// Spans are queried in blocks of whole lines around the view; wherever the view stands (across a
// block's edge, at the end of the text, after a scroll that reuses the blocks asked for before),
// it is coloured exactly as a query over the whole text colours it.
TEST(PaneHighlight, AViewIsColouredAsAWholeQueryColoursItWhereverItStands) {
  for (const std::string_view eol : {"\n", "\r\n"}) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "int f" + std::to_string(i) + "() { return " + std::to_string(i) + "; }" + std::string(eol);
    core::Buffer buffer(text);
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(core::Language::Cpp);
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    nembra::testing::compile_queries({core::Language::Cpp});
    core::HighlightCaches whole_caches, caches;
    const core::SharedSpans whole = core::visible_highlight_spans(whole_caches, buffer, 0, buffer.len_bytes());
    ASSERT_FALSE(whole->empty());
    const Rect rect{0, 0, 40, 10};
    // Down a line at a time over a block's edge, a jump, back up, and the last lines.
    const std::uint64_t tops[] = {0, 20, 21, 22, 23, 24, 25, 31, 32, 33, 90, 63, 62, 141, 145, 149, 150};
    for (const std::uint64_t top : tops) {
        core::Window window = core::make_window(buffer.id());
        window.viewport_scroll_top = core::LineIndex{top};
        PaneInputs in{.theme = theme};
        const core::SharedSpans part = pane_highlight_spans(caches, buffer, window, rect, in);
        const tui::Frame got = drawn_with(*part, in, buffer, window, rect);
        const tui::Frame want = drawn_with(*whole, in, buffer, window, rect);
        for (std::uint16_t y = 0; y < rect.height; ++y)
            for (std::uint16_t x = 0; x < rect.width; ++x)
                ASSERT_EQ(tui::cell_at(got, x, y).style, tui::cell_at(want, x, y).style)
                    << "top " << top << " at " << x << "," << y << (eol.size() == 2 ? " (CR LF)" : "");
    }
  }
}

}  // namespace
}  // namespace nembra::app
