#include <gtest/gtest.h>

#include <string>

#include "app/src/view/pane_highlight.hpp"
#include "app/src/view/pane_render.hpp"

namespace nembra::app {
namespace {

TEST(PaneHighlight, RangeCoversTheLinesThePaneCanShow) {
    core::Buffer b("a\nbb\nccc\ndddd\n");  // 5 lines, the last one empty
    core::Window w = core::make_window(0);
    struct Case {
        std::uint64_t top;
        std::uint16_t height;
        ByteRange expected;
    };
    const Case cases[] = {
        {0, 2, {0, 5}},   // lines 0 and 1
        {1, 2, {2, 9}},   // lines 1 and 2
        {2, 9, {5, 14}},  // past the last line: to the end of the text
        {4, 1, {14, 14}},
        {7, 3, {14, 14}},  // a stale top line beyond the text
        {0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        w.viewport_scroll_top = c.top;
        EXPECT_EQ(pane_highlight_range(b, w, c.height), c.expected) << c.top << "+" << c.height;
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
    core::HighlightCaches caches;
    for (const Case& c : cases) {
        core::Buffer buffer(c.text);
        buffer.syntax_parse_budget = std::nullopt;  // a loaded machine must not leave the parse to a worker
        buffer.set_buffer_language(c.language);
        core::Window window = core::make_window(0);
        const Rect rect{0, 0, 40, 6};
        const core::SharedSpans spans = pane_highlight_spans(caches, buffer, window, rect.height);
        ASSERT_FALSE(spans->empty());
        PaneInputs in{.theme = theme, .spans = *spans};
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

}  // namespace
}  // namespace nembra::app
