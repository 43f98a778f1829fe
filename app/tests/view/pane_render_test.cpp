/*
 * Draws panes into in-memory frames and checks their text, cell styles and cursor cells, together
 * with the row and range arithmetic behind them. A `Pane` keeps the buffer, window, theme and
 * caches across successive draws, so a later call can reuse what an earlier one left. Many cases
 * reach one result by two routes, such as plain text against a full layout, a few lines redrawn
 * against a whole frame, or used caches against empty ones, and demand that both agree. The order
 * of draws matters there, since each draw may refresh the cache that the next step depends on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/src/view/cursor_position.hpp"
#include "app/src/view/pane_lines.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/pane_render.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/utf8.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using nembra::testing::frame_rows;

using tui::Color;

// The range is half open: the byte at `end` is not part of it.
ByteRange bytes(std::uint64_t start, std::uint64_t end) { return {core::ByteOffset{start}, core::ByteOffset{end}}; }

// The four backgrounds, for the cursor line, matches, yanked text and the selection, all differ,
// so a cell's background tells which layer painted it last.
Theme test_theme() {
    Theme t;
    t.separator = Color::indexed(8);
    t.cursor_line_number = Color::indexed(15);
    t.cursor_line_background = Color::rgb(48, 48, 48);
    t.search_match_background = Color::indexed(3);
    t.search_match_foreground = Color::indexed(0);
    t.yank_highlight_background = Color::indexed(5);
    t.yank_highlight_foreground = Color::indexed(1);
    t.selection_background = Color::rgb(40, 40, 120);
    t.diagnostic_error = Color::indexed(9);
    t.diagnostic_warning = Color::indexed(11);
    t.diagnostic_hint = Color::indexed(12);
    t.git_added = Color::indexed(10);
    t.git_modified = Color::indexed(13);
    t.git_removed = Color::indexed(1);
    t.mode_normal = Color::indexed(2);
    return t;
}

// The buffer is declared before the window because the window's initializer reads the buffer's id,
// and members are initialized in the order of their declaration. The caches are members so that
// they last from one draw to the next.
struct Pane {
    core::Buffer buffer;
    core::Window window = core::make_window(buffer.id());
    Theme theme = test_theme();
    ProjectionCache cache;
    TableGeometryCache tables;

    explicit Pane(std::string_view text) : buffer(text) {}

    // A frame size of 0 means that the frame ends where the pane does. Cases that need cells
    // beyond the pane's edge pass a larger size.
    tui::Frame draw(Rect rect, PaneInputs in, uint16_t fw = 0, uint16_t fh = 0) {
        tui::Frame f = tui::new_frame(fw ? fw : rect.x + rect.width, fh ? fh : rect.y + rect.height);
        render_buffer_pane(cache, tables, f, rect, buffer, window, in);
        return f;
    }
    PaneInputs inputs(bool wrap = true) { return PaneInputs{.theme = theme, .soft_wrap = wrap}; }
};

TEST(PaneGeometry, GutterAndTextWidths) {
    // The gutter is the number of digits in the line count plus 5, so it grows from 6 to 7 columns
    // at ten lines, and a count of six digits takes 11.
    EXPECT_EQ(gutter_width(1), 6);
    EXPECT_EQ(gutter_width(9), 6);
    EXPECT_EQ(gutter_width(10), 7);
    EXPECT_EQ(gutter_width(100000), 11);
    // A pane of 6 columns is filled by its gutter. The text width must stop at 0 there, since
    // subtracting one more column for the scrollbar would go below zero.
    EXPECT_EQ(text_area_width(Rect{0, 0, 6, 3}, 9), 0);
    // The 20 columns less a gutter of 6 and one scrollbar column leave 13.
    EXPECT_EQ(text_area_width(Rect{0, 0, 20, 3}, 9), 13);
    EXPECT_EQ(text_area_width(Rect{0, 0, 0, 3}, 9), 0);
}

TEST(PaneGeometry, SelectionRanges) {
    // The lines start at bytes 0, 7, 10 and 11, and the text ends at 23 with a break; the ranges
    // below follow from these.
    core::Buffer b("abcdef\nxy\n\nlonger line\n");
    auto ranges = [&](uint8_t mode, uint64_t anchor, uint64_t cursor) {
        return visual_selection_ranges(b, SelectionInputs{mode, true, core::ByteOffset{anchor}}, core::ByteOffset{cursor});
    };
    // Both ends of a selection are included and their order doesn't matter: anchor 4 and cursor 1
    // give bytes 1 to 4, and equal ends still select one character.
    EXPECT_EQ(ranges(kModeVisual, 4, 1), (std::vector<ByteRange>{bytes(1, 5)}));
    EXPECT_EQ(ranges(kModeVisual, 2, 2), (std::vector<ByteRange>{bytes(2, 3)}));
    EXPECT_EQ(ranges(kModeVisualLine, 8, 1), (std::vector<ByteRange>{bytes(0, 10)}));
    EXPECT_EQ(ranges(kModeVisualLine, 12, 12), (std::vector<ByteRange>{bytes(11, 23)}));  // last line: to the end
    // Block from line 0 col 3 to line 3 col 4: short lines give empty ranges.
    EXPECT_EQ(ranges(kModeVisualBlock, 3, 15),
              (std::vector<ByteRange>{bytes(3, 5), bytes(9, 9), bytes(10, 10), bytes(14, 16)}));
    // An inactive selection gives no ranges whatever its anchor, and neither does a mode that is
    // not one of the visual modes, such as the 1 on the next line.
    EXPECT_TRUE(visual_selection_ranges(b, SelectionInputs{kModeVisual, false, core::ByteOffset{0}}, core::ByteOffset{3}).empty());
    EXPECT_TRUE(ranges(1, 0, 3).empty());
    EXPECT_EQ(block_bounds(b, core::ByteOffset{15}, core::ByteOffset{2}), (BlockBounds{0, 3, 2, 4}));
}

TEST(PaneGeometry, RowOffsetWithWrap) {
    core::Buffer b("aaaaaaaaaaaa\nb\nc\n");  // line 0 wraps to 3 rows at width 4
    EXPECT_EQ(line_row_offset(b, core::LineIndex{0}, 2, true, 4, 5, nullptr, core::LineIndex{0}, 4, {}).offset, -2);
    EXPECT_TRUE(line_row_offset(b, core::LineIndex{0}, 2, true, 4, 5, nullptr, core::LineIndex{0}, 4, {}).visible);
    EXPECT_FALSE(line_row_offset(b, core::LineIndex{0}, 3, true, 4, 5, nullptr, core::LineIndex{0}, 4, {}).visible);
    EXPECT_EQ(line_row_offset(b, core::LineIndex{0}, 0, true, 4, 5, nullptr, core::LineIndex{2}, 4, {}).offset, 4);
    EXPECT_FALSE(line_row_offset(b, core::LineIndex{0}, 0, true, 4, 4, nullptr, core::LineIndex{2}, 4, {}).visible);
    EXPECT_FALSE(line_row_offset(b, core::LineIndex{1}, 0, false, 4, 4, nullptr, core::LineIndex{0}, 4, {}).visible);
    EXPECT_EQ(line_row_offset(b, core::LineIndex{1}, 0, false, 4, 4, nullptr, core::LineIndex{2}, 4, {}).offset, 1);

    // Lines shorter in bytes than the width that still wrap: a tab's columns, an inlay's text.
    core::Buffer short_lines("\tb\nab\nc\n");
    const InlayText inlays[] = {{"xyz", 3}};
    // The tab fills all four columns and pushes "b" onto a second row, so the lines above "c" take
    // 2 + 1 rows. With the inlay "xyz" before "ab" the second line is five columns wide and takes
    // 2 rows as well, which gives 4.
    EXPECT_EQ(line_row_offset(short_lines, core::LineIndex{0}, 0, true, 4, 10, nullptr, core::LineIndex{2}, 4, {}).offset, 3);
    EXPECT_EQ(line_row_offset(short_lines, core::LineIndex{0}, 0, true, 4, 10, nullptr, core::LineIndex{2}, 4, inlays).offset, 4);
}

TEST(PaneGeometry, RowOffsetCountsEveryLineAboveAcrossTheTextsChunks) {
    // Lines of known rows at width 4, tab width 4: wrapped, a tab's, CR LF, not ASCII, empty; enough
    // of them that the lines above the cursor lie in many chunks, some cut by a chunk's end.
    const std::pair<std::string_view, std::int64_t> kinds[] = {
        {"aaaaaaaaaaaa\n", 3}, {"\tb\n", 2}, {"ab\r\n", 1}, {"\xC3\xA9\n", 1}, {"\n", 1}, {"bbbbb\n", 2}};
    std::string text;
    std::vector<std::int64_t> rows;
    // The six kinds of line repeat until the text passes 40000 bytes, which makes some 8000 lines;
    // `rows` holds the known row count of each.
    while (text.size() < 40000)
        for (const auto& [line, count] : kinds) text += line, rows.push_back(count);
    const core::Buffer b(text);
    for (const std::uint64_t top : {0u, 7u, 3001u}) {
        std::int64_t expected = 0;
        // Steps of 97 lines keep the case quick. As 97 is one more than a multiple of six,
        // successive steps land on successive kinds of line.
        for (std::uint64_t line = top; line < rows.size(); line += 97) {
            // The sum carries over from the previous step: only the 97 lines passed since then are
            // added, and none on the first step, where the line is the top line itself.
            for (std::uint64_t q = line == top ? top : line - 97; q < line; ++q) expected += rows[q];
            // The height of 60000 exceeds the rows of the whole text, so each line asked for has
            // to be reported as visible.
            const RowOffset offset = line_row_offset(b, core::LineIndex{top}, 0, true, 4, 60000, nullptr, core::LineIndex{line}, 4, {});
            ASSERT_EQ(offset.offset, expected) << "top " << top << ", line " << line;
            EXPECT_TRUE(offset.visible);
        }
    }
}

TEST(PaneLines, GiveEachLinesContentAsTheRopeDoes) {
    // A byte that is not printable ASCII at every place of a line's words, lines across chunks,
    // breaks of every kind.
    std::string text;
    const std::string_view odd[] = {"\t",           "\r",           "\x1F", "\x7F", "\x80", "\xC3\xA9",
                                    "\x0B",         "\x0C",         "\xC2\x85" /* NEL */,
                                    "\xE2\x80\xA8" /* LS */, "\xE2\x80\xA9" /* PS */};
    for (int round = 0; text.size() < 30000; ++round)
        for (std::string_view piece : odd)
            for (std::size_t at = 0; at < 19; ++at) {
                // Lengths run from 19 to 41 bytes, so the positions 0 to 18 always lie inside the
                // line, and the odd byte meets different distances to the line's end.
                std::string line(19 + round % 23, 'x');
                // The piece replaces one x. A piece of several bytes therefore lengthens the line,
                // and one that is itself a break splits it in two.
                line.replace(at, 1, piece);
                text += line + (at % 3 == 0 ? "\r\n" : "\n");
            }
    text += "\xE2\x80\xA8last";  // a line separator, and a last line without a break
    const core::Buffer b(text);
    for (const std::uint64_t top : {0u, 5u, 1234u}) {
        // The reader hands out lines in order from the top line, one for each call, so the loop
        // must call it exactly once for each line to stay in step.
        PaneLines lines(b, core::LineIndex{top});
        for (std::uint64_t line = top; line < b.len_lines(); ++line) {
            // The text of the line is optional: whether it is given is not checked, but when it
            // is, it must be exactly the bytes of the range. A new empty optional for each line
            // keeps an earlier line's text from being compared.
            std::optional<std::string_view> whole;
            const LineRange range = lines.next(whole);
            const LineRange expected = content_range(b, core::LineIndex{line});
            ASSERT_EQ(range.start, expected.start) << "line " << line;
            ASSERT_EQ(range.end, expected.end) << "line " << line;
            if (whole) {
                ASSERT_EQ(*whole, std::string_view(text).substr(range.start, range.end - range.start)) << "line " << line;
            }
        }
    }
}

TEST(ProjectionCache, ClearedForPlainBuffersAndKeyedOnVersionAndCursor) {
    Pane p("# title\n\ntext\n");
    p.buffer.set_buffer_language(core::Language::Markdown);
    const Rect rect{0, 0, 30, 5};
    auto ensure = [&](bool on) {
        return ensure_projection_cache(p.cache, p.tables, ProjectionInputs{p.buffer, p.window, rect, {}, on, true, 4});
    };
    // With the projection turned off there is no result and no key is left, even though the buffer
    // is Markdown.
    EXPECT_EQ(ensure(false), nullptr);
    EXPECT_FALSE(p.cache.key);
    ASSERT_NE(ensure(true), nullptr);
    ASSERT_TRUE(p.cache.covered);
    // The text has four lines, the last one empty, and the pane five rows, so all of them are
    // covered; the end of the pair is one past the last line.
    EXPECT_EQ(*p.cache.covered, (std::pair<uint64_t, uint64_t>{0, 4}));
    EXPECT_EQ(p.cache.row_counts.size(), 4u);
    // The key is copied because the next call writes a new one into the same cache.
    const auto key = *p.cache.key;
    p.window.cursor.byte = core::ByteOffset{1};
    ensure(true);
    EXPECT_NE(p.cache.key->cursor, key.cursor);
    p.buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
    ensure(true);
    EXPECT_EQ(p.cache.key->buffer_version, p.buffer.version());
    p.buffer.set_buffer_language(core::Language::PlainText);
    // Changing the language alone must clear the cache although the projection is still asked for;
    // old row counts would otherwise be applied to plain text.
    EXPECT_EQ(ensure(true), nullptr);
    EXPECT_TRUE(p.cache.row_counts.empty());
}

TEST(PaneRender, WrapOnAndOffWithTabsAndWideCharacters) {
    Pane p("a\tb\xE4\xB8\xAD" "cdefgh\nshort\n");
    // Gutter 6, text width 16 - 6 - 1 = 9.
    auto wrapped = frame_rows(p.draw(Rect{0, 0, 16, 5}, p.inputs(true)));
    // The line is 13 columns wide: "a", a tab up to column 4, "b", a wide character of two columns
    // and six letters. From "b" on it is exactly the 9 columns of the text width, so two rows are
    // enough. Rows below the text show a tilde.
    EXPECT_EQ(wrapped, (std::vector<std::string>{
                           "    1 a         ",  // the tab is where the word wrap breaks
                           "      b中cdefgh ",
                           "    2 short     ",
                           "    3           ",
                           "      ~         ",
                       }));
    // The wide character covers columns 5 and 6, so a view starting at column 6 would show its
    // right half; a blank is drawn in its place and "c" stays at column 7.
    p.window.viewport_scroll_left = 6;  // cuts the wide grapheme at the left edge
    auto clipped = frame_rows(p.draw(Rect{0, 0, 16, 3}, p.inputs(false)));
    EXPECT_EQ(clipped, (std::vector<std::string>{
                           "    1  cdefgh   ",
                           "    2           ",
                           "    3           ",
                       }));
    p.window.viewport_scroll_left = 0;
    // A wide grapheme that would straddle the right edge is not drawn.
    auto edge = frame_rows(p.draw(Rect{0, 0, 12, 1}, p.inputs(false)));
    EXPECT_EQ(edge, (std::vector<std::string>{"    1 a   b "}));
}

TEST(PaneRender, TwoWindowsOnOneBuffer) {
    Pane p("one\ntwo\nthree\nfour\n");
    core::Window second = core::make_window(p.buffer.id());
    second.viewport_scroll_top = core::LineIndex{2};
    tui::Frame f = tui::new_frame(25, 2);
    // Each window gets a projection cache of its own, since the two show different lines, while
    // the table geometry is shared.
    ProjectionCache other;
    render_buffer_pane(p.cache, p.tables, f, Rect{0, 0, 12, 2}, p.buffer, p.window, p.inputs());
    draw_window_separators(f, std::vector<Rect>{{12, 0, 1, 2}}, p.theme);
    render_buffer_pane(other, p.tables, f, Rect{13, 0, 12, 2}, p.buffer, second, p.inputs());
    EXPECT_EQ(frame_rows(f), (std::vector<std::string>{"    1 one   │    3 three ", "    2 two   │    4 four  "}));
}

TEST(PaneRender, GutterMarksAndRelativeNumbers) {
    Pane p("a\nb\nc\nd\ne\n");
    p.window.cursor.byte = p.buffer.line_to_byte(core::LineIndex{2});
    const std::vector<DiagnosticMark> diags{{1, 2}, {1, 1}, {3, 4}, {3, std::nullopt}};
    using K = core::GitGutterKind;
    const std::vector<core::GitGutterMark> hunks{{0, 3, K::GutterModified}, {1, 1, K::GutterAdded},
                                                 {4, 1, K::GutterDeleted}};
    PaneInputs in = p.inputs();
    in.relative_numbers = true;
    in.diagnostics = diags;
    in.hunks = hunks;
    const auto breakpoint = [](std::uint64_t line, bool verified) {
        DebugBreakpoint b;
        b.line = line;
        b.verified = verified;
        return b;
    };
    // The line at which the program stopped counts from 0 and breakpoints count from 1, so 2 and
    // breakpoint 3 mean the same line and share its "*". The unverified breakpoint 4 shows as "?"
    // on row 3.
    in.debug = DebugGutterState{true, 2, {breakpoint(3, true), breakpoint(4, false), breakpoint(1, true)}};
    tui::Frame f = p.draw(Rect{0, 0, 10, 5}, in);
    auto rows = frame_rows(f);
    EXPECT_EQ(rows[0], "b\u258E  2 a   ");
    EXPECT_EQ(rows[1], " \u258E\uEA87 1 b   ");
    EXPECT_EQ(rows[2], "*\u258E  3 c   ");  // stopped on a breakpoint; absolute number on the cursor line
    EXPECT_EQ(rows[3], "? \uEA61 1 d   ");
    EXPECT_EQ(rows[4], " \u258E  2 e   ");
    EXPECT_EQ(tui::cell_at(f, 1, 1).style.fg, p.theme.git_added);      // added wins over modified
    EXPECT_EQ(tui::cell_at(f, 1, 4).style.fg, p.theme.git_removed);
    EXPECT_EQ(tui::cell_at(f, 4, 1).style.fg, p.theme.diagnostic_error);  // error number colour
    EXPECT_EQ(tui::cell_at(f, 4, 3).style.fg, p.theme.separator);        // a hint leaves the number plain
    EXPECT_EQ(tui::cell_at(f, 4, 2).style.fg, p.theme.cursor_line_number);
}

TEST(PaneRender, HighlightLayersCursorLineAndPreview) {
    Pane p("hello world\n\nthird line\n");
    p.window.cursor.byte = core::ByteOffset{2};
    // The second match lies on the third line, which starts at byte 13, and covers its columns 1
    // to 5. The first match and the yanked bytes 3 to 7 overlap on bytes 3 and 4, which shows
    // which layer is on top.
    const std::vector<ByteRange> matches{bytes(0, 5), bytes(14, 19)};
    const std::vector<ByteRange> yank{bytes(3, 8)};
    const std::vector<PreviewLine> previews{{2, "THIRD"}};
    PaneInputs in = p.inputs();
    in.cursor_line_highlight = true;
    in.search_matches = matches;
    in.yank_ranges = yank;
    in.previews = previews;
    in.selection = SelectionInputs{kModeVisualLine, true, p.buffer.line_to_byte(core::LineIndex{1})};
    tui::Frame f = p.draw(Rect{0, 0, 20, 3}, in);
    const uint16_t t = 6;
    EXPECT_EQ(frame_rows(f)[2].substr(0, 11), "    3 THIRD");
    // Selection (lines 0-1) over yank over match: default fg, selection bg; cursor line bg in the gutter.
    EXPECT_EQ(tui::cell_at(f, t + 0, 0).style, (tui::Style{.bg = p.theme.selection_background}));
    EXPECT_EQ(tui::cell_at(f, 0, 0).style.bg, p.theme.cursor_line_background);
    EXPECT_EQ(tui::cell_at(f, 18, 0).style.bg, p.theme.cursor_line_background);
    EXPECT_NE(tui::cell_at(f, 19, 0).style.bg, p.theme.cursor_line_background);  // scrollbar column
    EXPECT_EQ(tui::cell_at(f, t, 1).style.bg, std::nullopt);  // empty line in a linewise selection
    // The preview line still gets matches painted by the buffer line's own layout.
    EXPECT_EQ(tui::cell_at(f, t + 3, 2).style.bg, p.theme.search_match_background);

    in.selection = {};
    f = p.draw(Rect{0, 0, 20, 3}, in);
    EXPECT_EQ(tui::cell_at(f, t + 1, 0).style.bg, p.theme.search_match_background);
    // Byte 4 is in both the match and the yanked range, and the yank's two colours win. Byte 9 is
    // in neither, so the cursor line shows through there.
    EXPECT_EQ(tui::cell_at(f, t + 4, 0).style, (tui::Style{.fg = p.theme.yank_highlight_foreground,
                                                           .bg = p.theme.yank_highlight_background}));
    EXPECT_EQ(tui::cell_at(f, t + 9, 0).style.bg, p.theme.cursor_line_background);
}

TEST(PaneRender, SelectionKinds) {
    Pane p("abcdef\nab\nabcdef\n");
    p.window.cursor.byte = p.buffer.line_to_byte(core::LineIndex{2}) + 3;
    auto painted = [&](uint8_t mode) {
        PaneInputs in = p.inputs();
        in.selection = SelectionInputs{mode, true, core::ByteOffset{1}};
        tui::Frame f = p.draw(Rect{0, 0, 14, 3}, in);
        std::vector<std::string> marks;
        for (uint16_t y = 0; y < 3; ++y) {
            std::string row;
            // The loop reads the seven text columns, 14 - 6 - 1, and leaves out the gutter and the
            // scrollbar.
            for (uint16_t x = 6; x < 13; ++x)
                row += tui::cell_at(f, x, y).style.bg == p.theme.selection_background ? '#' : '.';
            marks.push_back(row);
        }
        return marks;
    };
    EXPECT_EQ(painted(kModeVisual), (std::vector<std::string>{".#####.", "##.....", "####..."}));
    EXPECT_EQ(painted(kModeVisualLine), (std::vector<std::string>{"######.", "##.....", "######."}));
    // The block covers columns 1 to 3 on each line, but "ab" ends after column 1, so one cell is
    // painted there and no blanks beyond the text.
    EXPECT_EQ(painted(kModeVisualBlock), (std::vector<std::string>{".###...", ".#.....", ".###..."}));
}

// Without a palette the terminal theme's colours are palette entries, of which entry 0 is the
// background in many palettes: the selection is shown in reverse video and the cursor line is
// left plain. A palette gives both a colour of their own.
TEST(PaneRender, SelectionAndCursorLineShowInAPaletteOfUnknownColours) {
    const std::string palette = [] {
        std::string text = "1";
        // The palette text holds 21 colours, light and dark in turn.
        for (int i = 0; i < 21; ++i) text += i % 2 ? ":202020" : ":D0D0D0";
        return text;
    }();
    for (const bool known : {false, true}) {
        Pane p("abcdef\n");
        p.theme = known ? build_theme(ThemeId::Terminal, palette) : build_theme(ThemeId::Terminal);
        p.window.cursor.byte = core::ByteOffset{3};
        PaneInputs in = p.inputs();
        in.cursor_line_highlight = true;
        in.selection = SelectionInputs{kModeVisual, true, core::ByteOffset{1}};
        const tui::Frame f = p.draw(Rect{0, 0, 14, 2}, in);
        // Bytes 1 to 3 are selected, so text column 2 is inside the selection and column 5 outside
        // it, while both are on the cursor's line.
        const tui::Style selected = tui::cell_at(f, 6 + 2, 0).style;
        const tui::Style unselected = tui::cell_at(f, 6 + 5, 0).style;
        SCOPED_TRACE(known ? "palette" : "no palette");
        EXPECT_EQ(selected.reverse, !known);
        EXPECT_EQ(selected.bg, known ? p.theme.selection_background : std::nullopt);
        EXPECT_FALSE(unselected.reverse);
        EXPECT_EQ(unselected.bg, known ? p.theme.cursor_line_background : std::nullopt);
    }
}

TEST(PaneRender, NarrowAndEmptyPanes) {
    Pane p("abc\n");
    tui::Frame f = p.draw(Rect{0, 0, 4, 2}, p.inputs());
    EXPECT_EQ(frame_rows(f), (std::vector<std::string>{"    ", "    "}));  // narrower than the gutter
    // Eight columns less the gutter and the scrollbar leave one for the text. Without wrapping it
    // shows the first character of each line; with wrapping, each character gets a row.
    f = p.draw(Rect{0, 0, 8, 2}, p.inputs(false));  // one text column
    EXPECT_EQ(frame_rows(f), (std::vector<std::string>{"    1 a ", "    2   "}));
    f = p.draw(Rect{0, 0, 8, 2}, p.inputs(true));
    EXPECT_EQ(frame_rows(f), (std::vector<std::string>{"    1 a ", "      b "}));
    tui::Frame g = tui::new_frame(3, 3);
    // A pane without columns must leave the frame untouched, even though it has rows.
    render_buffer_pane(p.cache, p.tables, g, Rect{0, 0, 0, 3}, p.buffer, p.window, p.inputs());
    EXPECT_EQ(g, tui::new_frame(3, 3));
}

TEST(PaneRender, WrappedTopRowIsAContinuationRow) {
    Pane p("abcdefghij\nk\n");
    // Three text columns split the line into "abc", "def", "ghi" and "j". The first row is
    // scrolled off, and the rows that continue the line carry no number in the gutter.
    p.window.viewport_scroll_top_visual_row = 1;
    EXPECT_EQ(frame_rows(p.draw(Rect{0, 0, 10, 5}, p.inputs())),
              (std::vector<std::string>{"      def ", "      ghi ", "      j   ", "    2 k   ", "    3     "}));
}

TEST(PaneRender, CombiningMarkAtTheLeftEdgeStandsAlone) {
    tui::Frame f = tui::new_frame(6, 1);
    // The mark is zero columns wide and has no text cell to its left to join, so it is put in a
    // cell of its own.
    put_grapheme_cell(f, 2, 0, 6, 0, 0, "\xCC\x81", 0, {});
    EXPECT_EQ(tui::cell_at(f, 2, 0).symbol, "\xCC\x81");
    // As the mark took no column, the next character arrives at the same cell. It is added to the
    // mark there; replacing the cell's content would lose the mark.
    put_grapheme_cell(f, 2, 0, 6, 0, 0, "a", 1, {});
    EXPECT_EQ(tui::cell_at(f, 2, 0).symbol, "\xCC\x81" "a");
}

TEST(PaneRender, Scrollbar) {
    // The arguments are the pane's height, the rows of the text and the top row. A text that just
    // fits has no thumb.
    EXPECT_EQ(scrollbar_thumb(10, 10, 0), std::nullopt);
    EXPECT_EQ(scrollbar_thumb(10, 100, 0), (ScrollThumb{0, 1}));
    // 10 * 10 / 40 is 2.5, rounded up to 3 rows. A top row far past the end leaves the thumb at
    // the last place it fits, 10 - 3 = 7.
    EXPECT_EQ(scrollbar_thumb(10, 40, 0), (ScrollThumb{0, 3}));
    EXPECT_EQ(scrollbar_thumb(10, 40, 1000), (ScrollThumb{7, 3}));
    tui::Frame f = tui::new_frame(1, 4);
    // The thumb's top 1 and size 2 fill rows 1 and 2 of the four, and the track shows on the
    // others.
    draw_scrollbar(f, 0, 0, 4, 1, 2, test_theme());
    EXPECT_EQ(frame_rows(f), (std::vector<std::string>{"│", "█", "█", "│"}));
}

// The grapheme drawn at the cursor cell is the cursor's grapheme, for random texts and layouts.
TEST(CursorPosition, CellHoldsTheCursorGrapheme) {
    const std::vector<std::string> pieces{"a", "b", " ", "\t", "\xE4\xB8\xAD", "e\xCC\x81", "xyz", "\n"};
    std::mt19937 rng(7);
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        const int n = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int k = 0; k < n; ++k) text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)];
        Pane p(text);
        const bool wrap = rng() % 2;
        // At most 41 lines need a gutter of 7, so even the narrowest pane of 9 columns keeps one
        // text column, 9 - 7 - 1.
        const Rect rect{static_cast<uint16_t>(rng() % 3), static_cast<uint16_t>(rng() % 2),
                        static_cast<uint16_t>(9 + rng() % 12), static_cast<uint16_t>(1 + rng() % 6)};
        // A cursor on a grapheme boundary.
        std::vector<uint64_t> boundaries{0};
        // Stepping by graphemes keeps the cursor off the middle of "e" with its accent and off the
        // inner bytes of the wide character. The end of the text is the last boundary, so it can
        // be chosen as well.
        while (boundaries.back() < p.buffer.len_bytes())
            boundaries.push_back(core::next_grapheme_boundary(p.buffer.chunks(), boundaries.back()));
        p.window.cursor.byte = core::ByteOffset{boundaries[rng() % boundaries.size()]};
        const core::LineIndex cline = p.buffer.byte_to_line(p.window.cursor.byte);
        // The top line is never below the cursor's line. The cursor may still be beyond the pane's
        // foot, and such rounds are skipped once no cell is reported.
        p.window.viewport_scroll_top = core::LineIndex{cline > core::LineIndex{0} ? rng() % (cline.value() + 1) : 0};
        std::vector<InlayText> hints;  // sorted by offset, some at the cursor itself
        // Walking the boundaries in order keeps the hints sorted by offset without a separate
        // sort.
        for (uint64_t b : boundaries)
            if (rng() % 6 == 0) hints.push_back({rng() % 2 ? ": T" : "=", b});
        if (wrap) {  // the viewport keeps the top row inside the top line (hints can shorten tabs)
            const std::size_t top_rows = pane_line_layout(nullptr, p.buffer, p.window.viewport_scroll_top,
                                                          text_area_width(rect, p.buffer.len_lines()), 0, true, 4, hints)
                                             .get()
                                             .row_count;
            p.window.viewport_scroll_top_visual_row = rng() % top_rows;
        }
        else p.window.viewport_scroll_left = rng() % 4;
        PaneInputs in = p.inputs(wrap);
        in.inlays = hints;
        // The frame is one column and one row larger than the pane, so there are cells beyond its
        // edges. The draw also fills the cache that the cursor's placement then uses.
        tui::Frame f = p.draw(rect, in, rect.x + rect.width + 1, rect.y + rect.height + 1);
        const auto cell = cursor_screen_position(p.cache, p.tables, gutter_width(p.buffer.len_lines()),
                                                 CursorInputs{p.buffer, p.window, rect, wrap, false, {}, 4, hints});
        if (!cell) continue;
        const auto [start, end] = p.buffer.line_content_range(cline);
        // The position is held at the end of the line's content, so a cursor on the break counts
        // as standing at the line's end, where a blank is expected.
        const core::ByteOffset at = std::min(p.buffer.line_col_to_byte(cline, p.buffer.byte_to_line_col(p.window.cursor.byte).second), end);
        std::string expected = core::ByteOffset{at} < end ? p.buffer.text_range(core::ByteOffset{at}, core::ByteOffset{core::next_grapheme_boundary(p.buffer.chunks(), at.value())}) : " ";
        if (expected == "\t") expected = " ";
        // White space swallowed at a soft break is not drawn; the cursor parks at the row end.
        const PaneLineLayout layout = pane_line_layout(nullptr, p.buffer, cline, text_area_width(rect, p.buffer.len_lines()),
                                                       wrap ? 0 : p.window.viewport_scroll_left, wrap, 4, hints);
        bool placed = core::ByteOffset{at} == end;
        const uint64_t left = wrap ? 0 : p.window.viewport_scroll_left;
        const uint64_t text_width = text_area_width(rect, p.buffer.len_lines());
        // A grapheme is looked for on screen only if the layout placed it and its column lies in
        // the scrolled view. The test against `left` must come before the subtraction, which is
        // unsigned and would wrap for columns scrolled off.
        for (const SegmentPlacement& sp : layout.get().placements)
            if (sp.placed && layout.get().segments[sp.segment].source_start == at.value() && sp.column >= left &&
                sp.column - left < text_width)
                placed = true;
        if (!placed) continue;
        // A wide grapheme cut by the right edge of the text area is not drawn at all.
        const uint64_t text_end = rect.x + gutter_width(p.buffer.len_lines()) + text_area_width(rect, p.buffer.len_lines());
        // If the text ends at column 20, a two-column grapheme at 19 would reach 21, so there is
        // nothing drawn to compare.
        if (cell->x + static_cast<uint64_t>(core::grapheme_display_width(expected)) > text_end) continue;
        const std::string_view drawn = tui::cell_at(f, cell->x, cell->y).symbol;
        // A full wrapped row parks an end-of-line cursor on its last cell; an end-of-line cursor
        // after a hint at the line end sits right of the hint.
        if (core::ByteOffset{at} == end && drawn != " ") continue;
        // White space pushed past a soft break by an inlay parks the cursor at the row end too.
        if (wrap && expected == " " && !hints.empty() && drawn != " ") continue;
        EXPECT_EQ(drawn, expected) << "round " << round << " text '" << text << "' cursor " << p.window.cursor.byte.value() << " wrap " << wrap
            << " rect " << rect.x << "," << rect.width << " left " << p.window.viewport_scroll_left << " hints "
            << hints.size() << " cell " << cell->x;
    }
}

TEST(PaneRender, InlaysMisspellingsAndSyntaxStyles) {
    Pane p("int x = 1;\n");
    p.theme.inlay_hint = Color::indexed(7);
    p.theme.capture_colors[0] = Color::indexed(5);  // keyword
    p.theme.foreground = Color::indexed(15);
    const std::vector<core::HighlightSpan> spans{{"keyword", 0, 3}};
    const std::vector<Misspelling> words{{"x", 4, 5}};
    const std::vector<InlayText> hints{{": int", 5}};
    PaneInputs in = p.inputs();
    in.spans = spans;
    in.misspellings = words;
    in.inlays = hints;
    tui::Frame f = p.draw(Rect{0, 0, 24, 1}, in);
    // The hint is five columns wide and follows "x" at column 10, so it takes columns 11 to 15 and
    // the rest of the line moves right by five.
    EXPECT_EQ(frame_rows(f)[0], "    1 int x: int = 1;   ");
    EXPECT_EQ(tui::cell_at(f, 6, 0).style, (tui::Style{.bold = true, .fg = Color::indexed(5)}));
    // The misspelled word has no syntax span. It gets the theme's foreground with the underline,
    // while the plain "=" at column 17 keeps the default style.
    EXPECT_EQ(tui::cell_at(f, 10, 0).style, (tui::Style{.underline = true, .fg = Color::indexed(15)}));
    EXPECT_EQ(tui::cell_at(f, 12, 0).style, (tui::Style{.italic = true, .fg = Color::indexed(7)}));
    EXPECT_EQ(tui::cell_at(f, 17, 0).style, tui::Style{});
    p.window.cursor.byte = core::ByteOffset{5};  // after the hint shown before it
    // Byte 5 would be column 11 without the hint; the cursor stands on the character after the
    // hint, 6 + 5 + 5 = 16.
    EXPECT_EQ(cursor_screen_position(p.cache, p.tables, 6, CursorInputs{p.buffer, p.window, Rect{0, 0, 24, 1}, true, false, {}, 4, hints}),
              (ScreenCell{16, 0}));
}

// The cursor's line is laid out once a frame for drawing, the cursor's cell and the mouse's
// mapping alike: an edit of it, new hints or another width after a drawn frame still show.
TEST(CursorPosition, FollowsEditsHintsAndWidthAfterADrawnFrame) {
    Pane p("abc\nxy\n");
    p.window.cursor.byte = core::ByteOffset{5};  // the y
    Rect rect{0, 0, 12, 4};    // 5 text columns
    // The lambda reads `rect` by reference, so the wider pane set at the end reaches it without a
    // new lambda.
    auto cell = [&](std::span<const InlayText> hints) {
        return cursor_screen_position(p.cache, p.tables, gutter_width(p.buffer.len_lines()),
                                      CursorInputs{p.buffer, p.window, rect, true, false, {}, 4, hints});
    };
    // This draw leaves the layout of the cursor's line in the cache. Each step below changes
    // something that layout was made from, so using it again would give the old cell.
    p.draw(rect, p.inputs());
    EXPECT_EQ(cell({}), (ScreenCell{7, 1}));

    p.buffer.replace_text_range(core::ByteOffset{4}, core::ByteOffset{4}, "1234");  // "1234x" and "y"
    p.window.cursor.byte = core::ByteOffset{9};
    // Five columns hold "1234x", so "y" starts the line's second row, one screen row further down
    // and at the first text column.
    EXPECT_EQ(cell({}), (ScreenCell{6, 2}));
    PaneContext pane{p.buffer, rect};
    // The mapper is given the same kept layouts the cursor uses, so it has to notice the edit as
    // well: byte 9 is row 1, column 0 of its line.
    pane.line_layouts = &p.cache.line_layouts;
    EXPECT_EQ(LineLayoutMapper(pane).visual_position_of_byte(core::LineIndex{1}, core::ByteOffset{9}), (VisualPosition{1, 0, false}));

    const std::vector<InlayText> hints{{"::", 4}};  // "::123" and "4xy"
    // The hint's two columns move the break between rows: "y" is now third on the second row, 6 +
    // 2 = 8.
    EXPECT_EQ(cell(hints), (ScreenCell{8, 2}));
    rect.width = 14;  // "::1234x" and "y"
    EXPECT_EQ(cell(hints), (ScreenCell{6, 2}));
}

TEST(CursorPosition, HiddenAndColumns) {
    Pane p("abcdefghijkl\nx\n");
    p.window.cursor.byte = core::ByteOffset{1};
    p.window.viewport_scroll_top_visual_row = 1;  // the cursor's row is scrolled off the top
    const Rect rect{0, 0, 10, 3};
    EXPECT_EQ(cursor_screen_position(p.cache, p.tables, 7, CursorInputs{p.buffer, p.window, rect, true, false, {}, 4, {}}),
              std::nullopt);
    p.window.viewport_scroll_top_visual_row = 0;
    p.window.cursor.byte = core::ByteOffset{9};  // right of the visible text without wrap
    const CursorInputs nowrap{p.buffer, p.window, rect, false, false, {}, 4, {}};
    // The pane has three text columns, so column 9 is out of sight and there is no cell. The
    // display column is a property of the line and is still given, whatever the scroll.
    EXPECT_EQ(cursor_screen_position(p.cache, p.tables, 6, nowrap), std::nullopt);
    EXPECT_EQ(cursor_display_column(p.cache, p.tables, nowrap, core::ByteOffset{9}), (CursorColumn{9, 1}));

    Pane tabs("a\tb\n");
    const CursorInputs ti{tabs.buffer, tabs.window, rect, false, false, {}, 4, {}};
    // The tab starts at column 1 and runs up to the next multiple of 4, so it is 3 columns wide.
    EXPECT_EQ(cursor_display_column(tabs.cache, tabs.tables, ti, core::ByteOffset{1}), (CursorColumn{1, 3}));
    const std::vector<InlayText> hints{{": int", 2}};
    const CursorInputs hi{tabs.buffer, tabs.window, rect, false, false, {}, 4, hints};
    // "b" is at column 4 after the tab, and the five columns of the hint before it make that 9.
    EXPECT_EQ(cursor_display_column(tabs.cache, tabs.tables, hi, core::ByteOffset{2}).column, 9u);  // after the hint
}

}  // namespace
}  // namespace nembra::app

namespace nembra::app {
namespace {

// Short lines of printable ASCII are drawn straight from the text; a hint at a line's end sends
// the line through its layout instead, which must draw every cell before the hint alike.
TEST(PaneRender, PlainAsciiLinesDrawAsTheirLayoutDoes) {
    std::mt19937 rng(7);
    const std::string alphabet = "abcxyz  ;{}()=#\"'";
    const char* captures[] = {"keyword", "string", "comment", "function"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int lines = 1 + static_cast<int>(rng() % 5);
        for (int l = 0; l < lines; ++l) {
            const int n = static_cast<int>(rng() % 9);
            for (int k = 0; k < n; ++k) text += alphabet[rng() % alphabet.size()];
            text += '\n';
        }
        Pane p(text);
        // Four colours of their own let a wrong capture show as a wrong colour.
        for (int c = 0; c < 4; ++c) p.theme.capture_colors[c] = Color::indexed(static_cast<uint8_t>(20 + c));
        p.theme.foreground = Color::indexed(15);
        std::vector<core::HighlightSpan> spans;
        std::vector<Misspelling> words;
        // Spans and misspelled words never overlap here, as each starts at or after the end of the
        // one before it. They take no notice of line breaks, so one can run on into the next line.
        for (uint64_t at = 0; at < text.size();) {
            const uint64_t end = std::min<uint64_t>(text.size(), at + 1 + rng() % 4);
            if (rng() % 2) spans.push_back({captures[rng() % 4], static_cast<uint32_t>(at), static_cast<uint32_t>(end)});
            else if (rng() % 3 == 0) words.push_back({"w", at, end});
            at = end + rng() % 3;
        }
        std::vector<InlayText> hints;
        // Each line gets a hint exactly at the end of its content, the empty last line included,
        // so all of them go through the layout while their own text keeps its columns.
        for (uint64_t l = 0; l < p.buffer.len_lines(); ++l) hints.push_back({"=", p.buffer.line_content_range(core::LineIndex{l}).second.value()});
        const bool wrap = rng() % 2;
        if (!wrap) p.window.viewport_scroll_left = rng() % 3;
        p.window.cursor.byte = core::ByteOffset{rng() % (text.size() + 1)};
        const Rect rect{0, 0, 18, 6};  // 11 text columns: every line and its hint fit
        PaneInputs in = p.inputs(wrap);
        in.spans = spans;
        in.misspellings = words;
        in.cursor_line_highlight = rng() % 2;
        // The plain frame and the one with hints differ only in the inlays; scroll, cursor, spans
        // and words are the same for both.
        const tui::Frame plain = p.draw(rect, in);
        in.inlays = hints;
        const tui::Frame laid_out = p.draw(rect, in);
        const uint16_t text_x = gutter_width(p.buffer.len_lines());
        for (uint64_t l = 0; l < p.buffer.len_lines() && l < rect.height; ++l) {
            const auto [start, end] = p.buffer.line_content_range(core::LineIndex{l});
            // This is how many of the line's characters are left after scrolling sideways. It is 0
            // for a line shorter than the scroll, where the unsigned subtraction would wrap.
            const uint64_t shown = end - start > p.window.viewport_scroll_left ? end - start - p.window.viewport_scroll_left : 0;
            // The comparison takes in the gutter and the line's own characters and stops short of
            // the hint, which only one of the frames has.
            for (uint16_t x = 0; x < text_x + shown; ++x) {
                const auto y = static_cast<uint16_t>(l);
                EXPECT_EQ(tui::cell_at(plain, x, y), tui::cell_at(laid_out, x, y))
                    << "round " << round << " line " << l << " column " << x << " text " << text;
                if (x < text_x) continue;
                // Plain ASCII has one byte for each column, so the byte under a cell follows from
                // its distance to the text's left edge and the scroll.
                const core::ByteOffset at = start + p.window.viewport_scroll_left + (x - text_x);
                const bool in_word = std::ranges::any_of(words, [&](const Misspelling& w) { return core::ByteOffset{w.start} <= at && at < core::ByteOffset{w.end}; });
                EXPECT_EQ(tui::cell_at(plain, x, y).style.underline, in_word) << "round " << round << " byte " << at.value();
            }
        }
        // A cursor on a plain line is placed where the line's layout places it.
        for (uint64_t at = 0; at < text.size(); ++at) {
            // At a line's end the hint moves the cursor to its far side, so the two placements
            // differ there by design and the position is left out.
            if (core::ByteOffset{at} >= p.buffer.line_content_range(p.buffer.byte_to_line(core::ByteOffset{at})).second) continue;  // a hint is there
            p.window.cursor.byte = core::ByteOffset{at};
            EXPECT_EQ(cursor_screen_position(p.cache, p.tables, text_x, CursorInputs{p.buffer, p.window, rect, wrap, false, {}, 4, {}}),
                      cursor_screen_position(p.cache, p.tables, text_x, CursorInputs{p.buffer, p.window, rect, wrap, false, {}, 4, hints}))
                << "round " << round << " byte " << at << " text " << text;
        }
    }
}

}  // namespace
}  // namespace nembra::app

namespace nembra::app {
namespace {

// Lines of every length over many chunks of the text, ending in breaks of every kind (a lone CR,
// a form feed and NEL, LS and PS break a line as LF and CR LF do) and holding tabs and wide
// characters: each plain row shows its line's own text, wherever the view's top stands and
// wherever a line or its break is split between chunks, and a line too long to look through
// still ends where it does.
TEST(PaneRender, RowsShowTheirLinesAcrossChunksAndBreaks) {
    std::mt19937 rng(11);
    const char* breaks[] = {"\n", "\n", "\n", "\r\n", "\r\n", "\r", "\f", "\xC2\x85", "\xE2\x80\xA8"};
    const char* odd[] = {"\t", "\xC3\xA9", "\xE4\xB8\x80"};
    std::string text;
    for (int l = 0; l < 700; ++l) {
        // A few lines of 5000 characters stand among lines of up to 129, the first of them at
        // index 50.
        const std::size_t n = l % 97 == 50 ? 5000 : rng() % 130;
        for (std::size_t k = 0; k < n; ++k) text += static_cast<char>('!' + rng() % 90);
        if (rng() % 8 == 0) text += odd[rng() % 3];
        if (l + 1 < 700) text += breaks[rng() % 9];
    }
    Pane p(text);
    const Rect rect{0, 0, 100, 30};
    const std::uint64_t lines = p.buffer.len_lines();
    // A lone CR followed by an empty line that ends in LF would join into one CR LF break and cost
    // a line. The check makes sure the text still has the lines that the positions below rely on.
    ASSERT_GE(lines, 700u);
    const std::size_t g = gutter_width(lines), w = rect.width - g - 1;
    int plain_rows = 0;
    // Tops 49, 50 and 51 place the first very long line just below the top, on it and just above
    // it. The last one, 699, leaves a single line to show.
    for (const std::uint64_t top : {0, 1, 49, 50, 51, 333, 670, 699}) {
        p.window.viewport_scroll_top = core::LineIndex{top};
        const std::vector<std::string> rows = frame_rows(p.draw(rect, p.inputs(false)));
        for (std::size_t r = 0; r < rect.height && top + r < lines; ++r) {
            const auto [start, end] = p.buffer.line_content_range(core::LineIndex{top + r});
            std::string shown = p.buffer.text().slice(start.value(), end.value()).substr(0, w);
            // Rows with a tab or a character outside ASCII are skipped, because for them a cut
            // after `w` bytes is not a cut after `w` columns.
            if (!core::is_printable_ascii(shown)) continue;
            shown.resize(w, ' ');
            EXPECT_EQ(rows[r].substr(g, w), shown) << "top " << top << " row " << r;
            ++plain_rows;
        }
    }
    // So many rows are skipped that the loop could pass without comparing anything; this makes
    // sure that enough were compared.
    EXPECT_GT(plain_rows, 100);
}


// A pane of soft-wrapped long lines, tabs, wide text and a plain line that an inlay makes wrap:
// with a text width of 23 (30 columns - gutter 6 - 1), rows of one line and of several.
constexpr std::string_view kMixedLines =
    "top line that wraps over two rows\n"               // 0: two rows
    "a\tb\tc\td\te\tf\n"                                // 1: tabs
    "\xE4\xB8\xAD\xE6\x96\x87 wide \xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87"
    "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\n"            // 2: wide graphemes over two rows
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"  // 3: three rows
    "int value = compute(1);\n"                         // 4: plain, two rows with its hint
    "plain\n"                                           // 5
    "match here\n"                                      // 6
    "end";                                              // 7

// `p` comes first because the members after it work out their byte offsets from its buffer while
// they are initialized.
struct MixedPane {
    Pane p{kMixedLines};
    const std::vector<ByteRange> matches = [this] {
        std::vector<ByteRange> m;
        // Each match covers the first three bytes of its line: one with tabs, one that its hint
        // wraps and one that stays on a single row.
        for (const std::uint64_t line : {1, 4, 6}) m.push_back({p.buffer.line_to_byte(core::LineIndex{line}), p.buffer.line_to_byte(core::LineIndex{line}) + 3});
        return m;
    }();
    const std::vector<DiagnosticMark> diagnostics{{4, 1}, {6, 2}};
    const std::vector<core::GitGutterMark> hunks{{5, 2, core::GitGutterKind::GutterAdded}};
    // The hint follows "int value", nine bytes into the line. The line alone is exactly 23 columns
    // wide and fits; the hint's 8 columns make it 31, and it takes two rows.
    const std::vector<InlayText> hints{{": Result", (p.buffer.line_to_byte(core::LineIndex{4}) + 9).value()}};
    std::vector<InlayText> other_hints;  // what a case changes the hints to
    std::vector<PreviewLine> previews;
    PaneInputs in(bool wrap, bool with_hints) {
        PaneInputs in = p.inputs(wrap);
        in.search_matches = matches;
        in.diagnostics = diagnostics;
        in.hunks = hunks;
        in.cursor_line_highlight = true;
        if (with_hints) in.inlays = hints;
        return in;
    }
    void put_cursor(std::uint64_t line) { p.window.cursor.byte = p.buffer.line_to_byte(core::LineIndex{line}); }
};

// After a move of the cursor alone, drawing the line it left and the one it reached over the last
// frame gives the frame a whole draw gives, from the rows the last frame placed them on.
TEST(PaneRender, CursorLinesDrawnAloneOverTheLastFrameMatchAWholeFrame) {
    struct Case {
        const char* what;
        bool wrap;
        // These are the scroll position: the top line, the rows of it scrolled off, and the
        // columns scrolled off when lines don't wrap.
        std::uint64_t top, top_row, left;
        std::uint16_t height;
        bool hints;
        // The cursor moves from the first of these lines to the second; both are drawn again, one
        // to lose the cursor line's look and one to gain it.
        std::uint64_t from, to;
    };
    const Case cases[] = {
        {"down past wrapped lines", true, 0, 0, 0, 12, false, 1, 5},
        {"up across a long line", true, 0, 0, 0, 12, false, 6, 2},
        {"onto a top line scrolled by a row", true, 0, 1, 0, 12, false, 2, 0},
        {"from a top line scrolled by rows", true, 3, 2, 0, 8, false, 3, 6},
        {"onto a line an inlay wraps", true, 0, 0, 0, 12, true, 5, 4},
        {"below a line an inlay wraps", true, 0, 0, 0, 14, true, 3, 6},
        {"onto a line cut at the pane's foot", true, 0, 0, 0, 8, false, 1, 3},
        {"within a pane taller than the text", true, 2, 0, 0, 20, false, 7, 6},
        {"one line, no move", true, 0, 0, 0, 12, false, 2, 2},
        {"no wrap, scrolled to the right", false, 0, 0, 3, 6, true, 0, 4},
    };
    for (const Case& c : cases) {
        MixedPane m;
        m.p.window.viewport_scroll_top = core::LineIndex{c.top};
        m.p.window.viewport_scroll_top_visual_row = c.top_row;
        m.p.window.viewport_scroll_left = c.left;
        // The pane doesn't start at the frame's corner and has a margin on all sides, so a row or
        // column counted from the wrong origin would show.
        const Rect rect{2, 1, 30, c.height};
        m.put_cursor(c.from);
        // The first draw paints the frame that is then drawn over, and leaves in the cache the
        // rows on which it placed the lines.
        tui::Frame frame = m.p.draw(rect, m.in(c.wrap, c.hints), 34, c.height + 2);
        // These have to equal the values the draw itself used. With wrapping on there is no
        // sideways scroll, so 0 stands for it.
        const PlacementInputs placed{m.p.buffer.id(), m.p.buffer.version(), c.top, c.top_row, rect,
                                     c.wrap ? 0 : c.left, c.wrap, 4};
        // If the placement were not held, the lines would be placed by another route and the rest
        // of the case would not test what it is meant to.
        EXPECT_FALSE(m.p.cache.placement.holding(placed, c.hints ? m.hints : std::span<const InlayText>{}).empty())
            << c.what;
        m.put_cursor(c.to);
        const std::uint64_t lines[] = {c.from, c.to};
        PaneInputs in = m.in(c.wrap, c.hints);
        // When the cursor stays on its line, the line is named once and not twice.
        in.rows = FrameRows::over_last(c.from == c.to ? std::span(lines).first(1) : std::span(lines), nullptr);
        render_buffer_pane(m.p.cache, m.p.tables, frame, rect, m.p.buffer, m.p.window, in);
        // The whole frame has to be drawn after the partial one. Drawn earlier, it would replace
        // the placement that the partial draw is to use, and with the cursor already on its new
        // line.
        const tui::Frame whole = m.p.draw(rect, m.in(c.wrap, c.hints), 34, c.height + 2);
        EXPECT_EQ(frame_rows(frame), frame_rows(whole)) << c.what;
        EXPECT_TRUE(frame == whole) << c.what;  // styles too
        const CursorInputs cursor{m.p.buffer, m.p.window, rect, c.wrap, false, {}, 4, in.inlays};
        ProjectionCache none;
        const std::uint16_t g = gutter_width(m.p.buffer.len_lines());
        // The empty cache holds nothing from an earlier frame, so it gives the cell against which
        // the one found through the kept placement is judged.
        EXPECT_EQ(cursor_screen_position(m.p.cache, m.p.tables, g, cursor), cursor_screen_position(none, m.p.tables, g, cursor))
            << c.what;
    }
}

// A kept placement is used only while every input it came from holds: after any change, the
// lines are placed by walking the pane again, as a pane without a kept placement places them.
TEST(PaneRender, AKeptPlacementGoesStaleWithEachOfItsInputs) {
    const Rect rect{0, 0, 30, 10};
    struct Case {
        const char* what;
        // A change alters one input of the placement through the pane, the inputs or the rectangle
        // and leaves the others alone, so a missing comparison shows under that case's name.
        std::function<void(MixedPane&, PaneInputs&, Rect&)> change;
    };
    const Case cases[] = {
        {"the text", [](MixedPane& m, PaneInputs&, Rect&) { m.p.buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, std::string(40, 'n') + "\n"); }},
        {"the top line", [](MixedPane& m, PaneInputs&, Rect&) { m.p.window.viewport_scroll_top = core::LineIndex{1}; }},
        {"the top line's row", [](MixedPane& m, PaneInputs&, Rect&) { m.p.window.viewport_scroll_top_visual_row = 1; }},
        {"the pane's height", [](MixedPane&, PaneInputs&, Rect& r) { r.height = 6; }},
        {"the pane's width", [](MixedPane&, PaneInputs&, Rect& r) { r.width = 24; }},
        {"soft wrap", [](MixedPane&, PaneInputs& in, Rect&) { in.soft_wrap = false; }},
        {"the tab width", [](MixedPane&, PaneInputs& in, Rect&) { in.tab_width = 8; }},
        {"an inlay's text", [](MixedPane& m, PaneInputs& in, Rect&) {
             m.other_hints = {{": R", m.hints[0].offset}};
             in.inlays = m.other_hints;
         }},
        {"a new inlay", [](MixedPane& m, PaneInputs& in, Rect&) {
             m.other_hints = {m.hints[0], {std::string(20, 'h'), m.p.buffer.line_to_byte(core::LineIndex{1}).value()}};
             in.inlays = m.other_hints;
         }},
        {"a preview line", [](MixedPane& m, PaneInputs& in, Rect&) {
             m.previews = {{1, "previewed text that wraps over the pane"}};
             in.previews = m.previews;
         }},
    };
    for (const Case& c : cases) {
        MixedPane m;
        m.put_cursor(0);
        // This draw leaves the placement that the change then makes out of date.
        m.p.draw(rect, m.in(true, true), 34, 14);
        // The inputs are taken before the change, so after an edit of the text their matches and
        // hints keep the old offsets. Both draws below get the same ones, which is enough for
        // comparing them.
        PaneInputs in = m.in(true, true);
        Rect now = rect;
        c.change(m, in, now);
        m.put_cursor(5);
        const std::uint64_t lines[] = {0, 5};
        in.rows = FrameRows::over_last(lines, nullptr);
        tui::Frame kept = tui::new_frame(34, 14), fresh = tui::new_frame(34, 14);
        render_buffer_pane(m.p.cache, m.p.tables, kept, now, m.p.buffer, m.p.window, in);
        ProjectionCache none;
        render_buffer_pane(none, m.p.tables, fresh, now, m.p.buffer, m.p.window, in);
        EXPECT_EQ(frame_rows(kept), frame_rows(fresh)) << c.what;
        const CursorInputs cursor{m.p.buffer, m.p.window, now, in.soft_wrap, false, {}, in.tab_width, in.inlays};
        const std::uint16_t g = gutter_width(m.p.buffer.len_lines());
        // The cursor's cell comes from the kept placement too, so it is checked with the same
        // changed rectangle, wrapping, tab width and inlays.
        EXPECT_EQ(cursor_screen_position(m.p.cache, m.p.tables, g, cursor), cursor_screen_position(none, m.p.tables, g, cursor))
            << c.what;
    }
}

}  // namespace
}  // namespace nembra::app
