// The tooltip float: what it holds for diagnostics and the server's hover shapes, fenced code
// coloured in its language, and where and how much of it is drawn.
#include <gtest/gtest.h>

#include "app/src/view/hover_float.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

core::Diagnostic diagnostic(std::optional<std::int64_t> severity, std::optional<std::string> source,
                            std::string message) {
    return core::Diagnostic{{}, severity, std::move(message), std::move(source), nullptr};
}

TEST(HoverFloat, DiagnosticsThenDocumentationInEveryShape) {
    const std::vector<core::Diagnostic> two = {diagnostic(2, "clippy", "m1"), diagnostic(std::nullopt, std::nullopt, "m2")};
    HoverContent c = build_hover_content(two, nlohmann::json{{"kind", "plaintext"}, {"value", "doc"}});
    EXPECT_EQ(c.title, "Diagnostics + Documentation");
    EXPECT_EQ(c.lines, (std::vector<std::string>{"Warning (clippy)", "m1", "", "Diagnostic", "m2", "", "doc"}));
    EXPECT_EQ(c.line_spans.size(), c.lines.size());

    struct Case {
        nlohmann::json contents;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain *markdown*\r\nline", {"plain *markdown*", "line"}},
        {nlohmann::json::array({"a", {{"language", "nosuch"}, {"value", "x = 1"}}}), {"a", "", "x = 1"}},
        {{{"kind", "markdown"}, {"value", "text\n```cpp\nint a;\n```\nafter"}}, {"text", "int a;", "after"}},
        {{{"kind", "markdown"}, {"value", "  ```\nindented fence is prose"}}, {"  ```", "indented fence is prose"}},
        {"", {}},
    };
    for (const Case& k : cases) {
        HoverContent h = build_hover_content({}, k.contents);
        EXPECT_EQ(h.lines, k.lines) << k.contents.dump();
        EXPECT_EQ(h.title, k.lines.empty() ? "" : "Documentation");
    }
}

TEST(HoverFloat, FencedCodeIsColouredInItsLanguage) {
    HoverContent c = build_hover_content({}, nlohmann::json{{"kind", "markdown"},
                                                            {"value", "```rs\r\nfn main() {}\r\n```\n```zz\nfn x\n```"}});
    ASSERT_EQ(c.lines, (std::vector<std::string>{"fn main() {}", "fn x"}));
    ASSERT_FALSE(c.line_spans[0].empty());
    EXPECT_TRUE(c.line_spans[0].front().capture.starts_with("keyword")) << c.line_spans[0].front().capture;
    EXPECT_EQ(c.line_spans[0].front().start, 0u);
    EXPECT_EQ(c.line_spans[0].front().end, 2u);
    EXPECT_TRUE(c.line_spans[1].empty());  // an unknown language stays plain
    EXPECT_EQ(language_from_fence_name(" C++ "), core::Language::Cpp);
    EXPECT_EQ(language_from_fence_name("shell"), core::Language::Bash);
}

TEST(HoverFloat, PlacementAndScrolling) {
    HoverContent c;
    for (int i = 0; i < 40; ++i) append_plain_lines(c, "row " + std::to_string(i));
    c.title = "Documentation";
    Theme theme;
    tui::Frame frame = tui::new_frame(80, 40);
    auto placed = draw_markdown_tooltip(frame, core::Rect{0, 0, 80, 40}, 5, 0, c, 100, theme);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->rect.height, 14);  // twelve rows and the border
    EXPECT_EQ(placed->max_scroll, 28u);
    EXPECT_EQ(placed->scroll, 28u);
    EXPECT_EQ(placed->rect.y, 1);
    EXPECT_NE(nembra::testing::row_text(frame, 2).find("row 28"), std::string::npos);
    // On the area's last row it goes above; in an area 5 wide nothing is drawn.
    auto above = draw_markdown_tooltip(frame, core::Rect{0, 0, 80, 40}, 5, 39, c, 0, theme);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->rect.y + above->rect.height, 39);
    EXPECT_FALSE(draw_markdown_tooltip(frame, core::Rect{0, 0, 5, 40}, 0, 0, c, 0, theme));
}

// A float kept open draws the rows it wrapped the first time, and wraps again only for another
// width: a diagnostic of a megabyte would otherwise be wrapped on every turn.
TEST(HoverFloat, KeptRowsAreWrappedOncePerWidth) {
    const std::vector<core::Diagnostic> one = {diagnostic(1, std::nullopt, std::string(5000, 'w'))};
    const HoverContent c = build_hover_content(one, std::nullopt);
    Theme theme;
    tui::Frame frame = tui::new_frame(80, 40);
    std::optional<TooltipRows> laid;
    ASSERT_TRUE(draw_markdown_tooltip(frame, core::Rect{0, 0, 80, 40}, 0, 0, c, 0, theme, &laid));
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->wrap, 72);
    EXPECT_EQ(laid->rows.size(), wrap_tooltip_rows(c, 72).rows.size());
    laid->rows[0].text = "kept";
    laid->rows[0].sources.assign(4, 0);
    frame = tui::new_frame(80, 40);
    ASSERT_TRUE(draw_markdown_tooltip(frame, core::Rect{0, 0, 80, 40}, 0, 0, c, 0, theme, &laid));
    EXPECT_NE(nembra::testing::row_text(frame, 2).find("kept"), std::string::npos);
    ASSERT_TRUE(draw_markdown_tooltip(frame, core::Rect{0, 0, 40, 40}, 0, 0, c, 0, theme, &laid));
    EXPECT_EQ(laid->wrap, 36);
    EXPECT_EQ(laid->rows[0].text, wrap_tooltip_rows(c, 36).rows[0].text);
}

}  // namespace
}  // namespace nembra::app
