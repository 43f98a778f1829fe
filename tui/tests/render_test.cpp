#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/src/display_width.hpp"
#include "tui/src/render.hpp"
#include "tui/tests/vt_screen.hpp"

namespace nembra::tui {
namespace {

// Records every write; can be told to fail the next write after passing on part of it.
class CaptureOutput final : public TerminalOutput {
public:
    std::expected<void, platform::IoError> write(std::string_view bytes) override {
        if (fail_next) {
            fail_next = false;
            writes.emplace_back(bytes.substr(0, std::min(fail_after, bytes.size())));
            return std::unexpected(platform::IoError::from_errno(EIO));
        }
        writes.emplace_back(bytes);
        return {};
    }
    std::string last() const { return writes.empty() ? std::string() : writes.back(); }

    std::vector<std::string> writes;
    bool fail_next = false;
    size_t fail_after = 0;
};

// The first run of a flush starts from a reset: what the terminal draws with is not known.
constexpr std::string_view blank_run = "\x1b[0m";

TEST(Render, CursorStyleFollowsTheModeNumber) {
    const uint8_t bar[] = {1, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19};
    const uint8_t block[] = {0, 2, 3, 4, 6, 18, 20, 200};
    for (uint8_t m : bar) EXPECT_EQ(cursor_style_for_mode(m), CursorStyle::Bar) << int(m);
    for (uint8_t m : block) EXPECT_EQ(cursor_style_for_mode(m), CursorStyle::Block) << int(m);
}

TEST(Render, FirstFlushSendsEveryCellRowByRow) {
    CaptureOutput out;
    TerminalRenderer r(out, false, false);
    ASSERT_TRUE(r.flush_frame(new_frame(80, 24), std::nullopt, CursorStyle::Block));

    std::string expected = "\x1b[?25l";
    // Each row is placed; the style is sent once, the rows after the first draw with it.
    for (int y = 1; y <= 24; ++y)
        expected += "\x1b[" + std::to_string(y) + ";1H" + (y == 1 ? std::string(blank_run) : "") + std::string(80, ' ');
    expected += "\x1b[2 q";
    ASSERT_EQ(out.writes.size(), 1u);
    EXPECT_EQ(out.last(), expected);

    // The same frame, cursor and style again: nothing at all is written.
    ASSERT_TRUE(r.flush_frame(new_frame(80, 24), std::nullopt, CursorStyle::Block));
    EXPECT_EQ(out.writes.size(), 1u);
}

TEST(Render, CursorOnlyChangesSendOnlyTheCursor) {
    CaptureOutput out;
    TerminalRenderer r(out, false, false);
    Frame f = new_frame(10, 3);
    ASSERT_TRUE(r.flush_frame(f, CursorPosition{1, 1}, CursorStyle::Block));

    ASSERT_TRUE(r.flush_frame(f, CursorPosition{5, 2}, CursorStyle::Block));
    EXPECT_EQ(out.last(), "\x1b[3;6H\x1b[?25h");

    // Normal to Insert with the cursor in place: the bar shape once, not again later.
    ASSERT_TRUE(r.flush_frame(f, CursorPosition{5, 2}, CursorStyle::Bar));
    EXPECT_EQ(out.last(), "\x1b[3;6H\x1b[6 q\x1b[?25h");
    size_t writes = out.writes.size();
    ASSERT_TRUE(r.flush_frame(f, CursorPosition{5, 2}, CursorStyle::Bar));
    EXPECT_EQ(out.writes.size(), writes);

    ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Bar));
    EXPECT_EQ(out.last(), "\x1b[?25l");
}

TEST(Render, ChangedCellsFormRunsOfNeighboursWithEqualStyle) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, Cell>> cells;  // row 1
        std::string expected;
    };
    const Style bold{.bold = true};
    const std::string run = std::string(blank_run);
    const Case cases[] = {
        {"gap makes two runs",
         {{5, Cell{"a", {}}}, {7, Cell{"b", {}}}},
         "\x1b[2;6H" + run + "a" + "\x1b[2;8H" + "b"},
        {"neighbours make one run",
         {{5, Cell{"a", {}}}, {6, Cell{"b", {}}}},
         "\x1b[2;6H" + run + "ab"},
        {"a style change splits the run, and the cursor is where the next one starts",
         {{5, Cell{"a", {}}}, {6, Cell{"b", bold}}},
         "\x1b[2;6H" + run + "a" + "\x1b[1m" + "b"},
    };
    for (const auto& c : cases) {
        CaptureOutput out;
        TerminalRenderer r(out, false, false);
        Frame f = new_frame(10, 3);
        ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
        for (const auto& [x, cell] : c.cells) set_cell(f, x, 1, cell);
        ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
        EXPECT_EQ(out.last(), c.expected) << c.name;  // the cursor was hidden already
    }
}

TEST(Render, TheFirstRunOfAFlushWritesItsWholeStyle) {
    struct Case {
        const char* name;
        Style style;
        bool extended_underline;
        bool no_color;
        std::string expected_style;
    };
    const Case cases[] = {
        {"absent colours are the defaults", {}, false, false, "\x1b[0m"},
        {"named, indexed and rgb",
         {.fg = Color::named(ColorKind::Red), .bg = Color::indexed(236), .underline_color = Color::rgb(1, 20, 255)},
         false, false, "\x1b[0;38;5;9;48;5;236;58;2;1;20;255m"},
        {"reset colour and black", {.fg = Color::named(ColorKind::Reset), .bg = Color::named(ColorKind::Black)},
         false, false, "\x1b[0;48;5;0m"},
        {"flags in order", {.bold = true, .italic = true, .underline = true, .reverse = true}, false, false,
         "\x1b[0;1;3;4;7m"},
        {"curly underline", {.underline = true}, true, false, "\x1b[0;4:3m"},
        {"no colour at all", {.bold = true, .fg = Color::named(ColorKind::White), .bg = Color::rgb(1, 2, 3)}, false,
         true, "\x1b[0;1m"},
    };
    for (const auto& c : cases) {
        CaptureOutput out;
        TerminalRenderer r(out, c.extended_underline, c.no_color);
        Frame f = new_frame(1, 1);
        set_cell(f, 0, 0, Cell{"x", c.style});
        ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
        EXPECT_EQ(out.last(), "\x1b[?25l\x1b[1;1H" + c.expected_style + "x\x1b[2 q") << c.name;
    }
}

TEST(Render, LaterRunsSendOnlyWhatDiffersFromTheRunBefore) {
    struct Case {
        const char* name;
        Style first, second;
        std::string_view between;  // the bytes between the two cells' symbols
    };
    const Color red = Color::named(ColorKind::Red);
    const Color dark = Color::rgb(30, 30, 46);
    const Case cases[] = {
        {"a colour changes alone", {.fg = red, .bg = dark}, {.fg = Color::indexed(4), .bg = dark}, "\x1b[38;5;4m"},
        {"a colour goes back to the default", {.fg = red, .underline_color = red}, {.fg = red}, "\x1b[59m"},
        {"the default colour named is no change", {.bg = dark}, {.fg = Color::named(ColorKind::Reset), .bg = dark},
         ""},
        {"an attribute comes on", {.bg = dark}, {.italic = true, .bg = dark}, "\x1b[3m"},
        {"an attribute goes off: from a reset", {.bold = true, .reverse = true, .bg = dark}, {.reverse = true, .bg = dark},
         "\x1b[0;48;2;30;30;46;7m"},
    };
    for (const auto& c : cases) {
        CaptureOutput out;
        TerminalRenderer r(out, false, false);
        Frame f = new_frame(2, 1);
        set_cell(f, 0, 0, Cell{"a", c.first});
        set_cell(f, 1, 0, Cell{"b", c.second});
        ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
        const std::string& written = out.last();
        const size_t a = written.find('a');
        const size_t b = written.find('b', a);
        ASSERT_NE(b, std::string::npos) << c.name;
        EXPECT_EQ(written.substr(a + 1, b - a - 1), c.between) << c.name;
    }

    // Every flush starts from a reset again: something else may have written between two.
    CaptureOutput out;
    TerminalRenderer r(out, false, false);
    Frame f = new_frame(3, 1);
    set_cell(f, 0, 0, Cell{"a", {.fg = red}});
    ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
    set_cell(f, 2, 0, Cell{"c", {.fg = red}});
    ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
    EXPECT_EQ(out.last(), "\x1b[1;3H\x1b[0;38;5;9mc");
}

TEST(Render, ControlCharactersInCellsAreShownAsSubstitutes) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    const Case cases[] = {
        {"plain é ж 中 \U0001F600", "plain é ж 中 \U0001F600"},
        {"\x1b[2J", "\u241B[2J"},
        {"\x07\x08\t\n\r\x7f", "\u2407\u2408\u2409\u240A\u240D\u2421"},
        {std::string_view("\0x", 2), "\u2400x"},
        {"\xc2\x9b" "31m", "\uFFFD31m"},       // C1 CSI
        {"\xc2\x85\xc2\xa0", "\uFFFD\u00A0"},  // NEL is C1, NBSP is not
        {"\x9b" "31m", "\uFFFD31m"},           // a bare 8-bit CSI byte
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xc0\xaf", "\uFFFD\uFFFD"},            // overlong
        {"\xe2\x82!", "\uFFFD!"},                 // cut short: one replacement
        {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        // Bidi controls and marks, invisible operators, a byte-order mark, LS: substituted.
        {"a\u202eb\u2066c\u2069d\u202c", "a\uFFFDb\uFFFDc\uFFFDd\uFFFD"},
        {"\u200e\u200f\u061c\u2060\u2062\ufeff\u2028\u00ad", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Joiners and selectors that belong to the text around them are kept.
        {"\U0001F469\u200D\U0001F4BB \u2764\uFE0F \u0915\u094D\u200C\u0937 \u0600\u0661",
         "\U0001F469\u200D\U0001F4BB \u2764\uFE0F \u0915\u094D\u200C\u0937 \u0600\u0661"},
    };
    for (const auto& c : cases) {
        std::string out;
        append_visible_text(out, c.text);
        EXPECT_EQ(out, c.shown) << c.shown;
    }

    CaptureOutput out;
    TerminalRenderer r(out, false, false);
    Frame f = new_frame(2, 1);
    set_cell(f, 0, 0, Cell{"\x1b]0;owned\x07", {}});
    set_cell(f, 1, 0, Cell{"", {}});
    ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
    // The substitutes take more than one column, so the next cell is placed explicitly.
    EXPECT_EQ(out.last(),
              "\x1b[?25l\x1b[1;1H" + std::string(blank_run) + "\u241B]0;owned\u2407\x1b[1;2H \x1b[2 q");
}

TEST(Render, WideGraphemesKeepTheRestOfTheRowInPlace) {
    struct Case {
        std::vector<std::string> row;  // one symbol per cell, "" for a wide grapheme's right half
        std::string_view written;      // the bytes between the style and the cursor shape
    };
    const Case cases[] = {
        // One code point: every terminal moves two columns, so the right half is just skipped.
        {{"\u65E5", "", "\u672C", "", "x"}, "\u65E5\u672Cx"},
        // A skin-tone modifier: terminals differ on its width, so the next cell is placed.
        {{"\U0001F44D\U0001F3FD", "", "d", "o"}, "\U0001F44D\U0001F3FD\x1b[1;3Hdo"},
        // A flag pair, then a wide grapheme at the end of the row.
        {{"\U0001F1EF\U0001F1F5", "", "\u4E2D", ""}, "\U0001F1EF\U0001F1F5\x1b[1;3H\u4E2D"},
        // An empty cell with nothing wide on its left is still a blank.
        {{"a", "", "b"}, "a b"},
    };
    for (const auto& c : cases) {
        CaptureOutput out;
        TerminalRenderer r(out, false, false);
        Frame f = new_frame(static_cast<uint16_t>(c.row.size()), 1);
        for (size_t x = 0; x < c.row.size(); ++x) set_cell(f, static_cast<uint16_t>(x), 0, Cell{c.row[x], {}});
        ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
        EXPECT_EQ(out.last(), "\x1b[?25l\x1b[1;1H" + std::string(blank_run) + std::string(c.written) + "\x1b[2 q")
            << c.written;
    }

    // Only the right half changed style: the wide grapheme is not overwritten with a blank.
    CaptureOutput out;
    TerminalRenderer r(out, false, false);
    Frame f = new_frame(3, 1);
    set_cell(f, 0, 0, Cell{"\u65E5", {}});
    set_cell(f, 1, 0, Cell{"", {}});
    ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
    Style bold;
    bold.bold = true;
    set_cell(f, 1, 0, Cell{"", bold});
    ASSERT_TRUE(r.flush_frame(f, std::nullopt, CursorStyle::Block));
    EXPECT_EQ(out.last().find(' '), std::string::npos) << out.last();
}

Frame frame_of_rows(const std::vector<std::string>& rows, uint16_t width) {
    Frame f = new_frame(width, static_cast<uint16_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            set_cell(f, static_cast<uint16_t>(x), static_cast<uint16_t>(y), Cell{rows[y].substr(x, 1), {}});
    return f;
}

RedrawnRows rows_named(std::initializer_list<uint16_t> rows) {
    RedrawnRows named = RedrawnRows::none();
    for (uint16_t y : rows) named.add(y);
    return named;
}

TEST(Render, RowsThatMovedTogetherAreScrolledByTheTerminal) {
    struct Case {
        const char* name;
        std::vector<std::string> before, after;  // one text per row
        std::string expected;
    };
    const std::vector<std::string> view = {"head", "one", "two", "three", "four", "five", "status"};
    const Case cases[] = {
        {"the view moves down a line: up within the band, the new row sent",
         view, {"head", "two", "three", "four", "five", "six", "status"},
         "\x1b[0m\x1b[2;6r\x1b[1S\x1b[r\x1b[6;1Hsix"},
        {"the view moves up two lines",
         view, {"head", "minus", "zero", "one", "two", "three", "status"},
         "\x1b[0m\x1b[2;6r\x1b[2T\x1b[r\x1b[2;1Hminus\x1b[3;1Hzero"},
        {"too little moved to be worth it: rows are sent",
         view, {"head", "two", "one", "three", "four", "five", "status"},
         "\x1b[2;1H\x1b[0mtwo\x1b[3;1Hone"},
    };
    for (const auto& c : cases) {
        CaptureOutput out;
        TerminalRenderer r(out, false, false);
        ASSERT_TRUE(r.flush_frame(frame_of_rows(c.before, 8), std::nullopt, CursorStyle::Block));
        ASSERT_TRUE(r.flush_frame(frame_of_rows(c.after, 8), std::nullopt, CursorStyle::Block));
        EXPECT_EQ(out.last(), c.expected) << c.name;
    }
}

TEST(Render, RedrawnRowsJoinNeighboursAndTooManyBandsMeanEveryRow) {
    RedrawnRows rows = RedrawnRows::none();
    EXPECT_FALSE(rows.every_row());
    EXPECT_TRUE(rows.bands().empty());
    rows.add(0);
    rows.add(4, 2);
    rows.add(6);
    rows.add(9, 0);  // nothing
    rows.add(20);
    ASSERT_EQ(rows.bands().size(), 3u);
    EXPECT_EQ(rows.bands()[1].top, 4);
    EXPECT_EQ(rows.bands()[1].end, 7);
    for (uint16_t y = 30; y < 60 && !rows.every_row(); y += 2) rows.add(y);
    EXPECT_TRUE(rows.every_row()) << "more bands than it holds";
    EXPECT_TRUE(RedrawnRows().every_row());
}

// A frame drawn over the last one names the rows it drew again: the others are not compared, and
// the picture of the screen keeps them as they were written.
TEST(Render, OnlyTheRowsNamedAsRedrawnAreCompared) {
    CaptureOutput out;
    TerminalRenderer r(out, false, false);
    const std::vector<std::string> rows = {"head", "one", "two", "three", "status"};
    ASSERT_TRUE(r.flush_frame(frame_of_rows(rows, 6), std::nullopt, CursorStyle::Block));
    const Frame next = frame_of_rows({"HEAD", "one", "two", "THREE", "STATUS"}, 6);
    ASSERT_TRUE(r.flush_frame(next, std::nullopt, CursorStyle::Block, rows_named({0, 4})));
    EXPECT_EQ(out.last(), "\x1b[1;1H\x1b[0mHEAD\x1b[5;1HSTATUS");

    // Compared whole, the row passed over still differs from what was written.
    ASSERT_TRUE(r.flush_frame(next, std::nullopt, CursorStyle::Block));
    EXPECT_EQ(out.last(), "\x1b[4;1H\x1b[0mTHREE");
    const size_t writes = out.writes.size();
    ASSERT_TRUE(r.flush_frame(next, std::nullopt, CursorStyle::Block, rows_named({1, 2, 3})));
    EXPECT_EQ(out.writes.size(), writes);
}

// Without a picture of the screen to trust, every row is compared or sent, whatever the frame
// names: the flush writes what it writes for a frame that names every row.
TEST(Render, RedrawnRowsAreIgnoredWhenTheScreenIsNotKnown) {
    const Frame before = frame_of_rows({"head", "one", "two"}, 6);
    const Frame after = frame_of_rows({"head", "ONE", "TWO"}, 6);
    struct Case {
        const char* name;
        std::function<void(TerminalRenderer&, CaptureOutput&)> before;
    };
    const Case cases[] = {
        {"nothing written yet", [](TerminalRenderer&, CaptureOutput&) {}},
        {"a frame of another size written",
         [&](TerminalRenderer& r, CaptureOutput&) {
             ASSERT_TRUE(r.flush_frame(frame_of_rows({"head", "one"}, 6), std::nullopt, CursorStyle::Block));
         }},
        {"the last write failed",
         [&](TerminalRenderer& r, CaptureOutput& out) {
             ASSERT_TRUE(r.flush_frame(before, std::nullopt, CursorStyle::Block));
             out.fail_next = true;
             out.fail_after = 5;
             ASSERT_FALSE(r.flush_frame(before, CursorPosition{1, 1}, CursorStyle::Block));
         }},
    };
    for (const Case& c : cases) {
        CaptureOutput named_out, whole_out;
        TerminalRenderer named(named_out, false, false), whole(whole_out, false, false);
        c.before(named, named_out);
        c.before(whole, whole_out);
        ASSERT_TRUE(named.flush_frame(after, std::nullopt, CursorStyle::Block, rows_named({0})));
        ASSERT_TRUE(whole.flush_frame(after, std::nullopt, CursorStyle::Block));
        EXPECT_NE(named_out.last().find("TWO"), std::string::npos) << c.name;
        EXPECT_EQ(named_out.last(), whole_out.last()) << c.name;
    }
}

TEST(Render, SizeChangeRepaintsEverything) {
    Frame a = new_frame(3, 2);
    Frame b = new_frame(2, 3);
    EXPECT_EQ(diff_frames(std::nullopt, a).size(), 6u);
    EXPECT_EQ(diff_frames(a, b).size(), 6u);
    EXPECT_TRUE(diff_frames(a, a).empty());
    Frame c = a;
    set_cell(c, 2, 1, Cell{"z", {}});
    EXPECT_EQ(diff_frames(a, c), (std::vector<CellChange>{{Cell{"z", {}}, 2, 1}}));
}

TEST(Render, FailedWriteRepaintsFromACleanStart) {
    CaptureOutput out;
    TerminalRenderer r(out, false, false);
    Frame f = new_frame(4, 1);
    out.fail_next = true;
    out.fail_after = 3;  // "\x1b[?" reached the terminal
    EXPECT_FALSE(r.flush_frame(f, CursorPosition{0, 0}, CursorStyle::Bar));
    ASSERT_TRUE(r.flush_frame(f, CursorPosition{0, 0}, CursorStyle::Bar));
    // The reset after the cancel is the pen the cells are drawn with.
    EXPECT_EQ(out.last(), "\x18\x1b[0m\x1b[r\x1b[?25l\x1b[1;1H    \x1b[1;1H\x1b[6 q\x1b[?25h");

    // A failure after a good flush forgets the good picture too: the lost cells may have
    // overwritten some of it.
    set_cell(f, 1, 0, Cell{"x", {}});
    out.fail_next = true;
    out.fail_after = 1000;
    EXPECT_FALSE(r.flush_frame(f, CursorPosition{0, 0}, CursorStyle::Bar));
    ASSERT_TRUE(r.flush_frame(f, CursorPosition{0, 0}, CursorStyle::Bar));
    EXPECT_EQ(out.last(), "\x18\x1b[0m\x1b[r\x1b[?25l\x1b[1;1H x  \x1b[1;1H\x1b[6 q\x1b[?25h");
}

// What the terminal must show for a cell: control and hidden format characters substituted, an
// empty symbol as a blank, named colours as their palette entries (they are written the same
// way); a wide grapheme whole when the cell after it is empty (which is then its right half),
// else a blank; a lone mark on a blank.
testing::VtCell shown(const Frame& frame, uint16_t x, uint16_t y, bool curly) {
    const Cell& cell = cell_at(frame, x, y);
    const auto wide = [&](uint16_t at) { return core::grapheme_display_width(cell_at(frame, at, y).symbol) >= 2; };
    const bool right_free = x + 1 < frame.width && cell_at(frame, x + 1, y).symbol.empty();
    testing::VtCell v;
    if (cell.symbol.empty() && x > 0 && wide(x - 1)) {
        v = shown(frame, static_cast<uint16_t>(x - 1), y, curly);
        v.symbol.clear();
        v.continuation = true;
        return v;
    }
    v.symbol.clear();
    if (cell.symbol.empty() || (wide(x) && !right_free)) {
        v.symbol = " ";
    } else {
        if (core::grapheme_display_width(cell.symbol) == 0) v.symbol = " ";
        append_visible_text(v.symbol, cell.symbol);
    }
    v.style = cell.style;
    auto norm = [](CellColor& c) {
        if (!c) return;
        if (c->kind == ColorKind::Reset) c.reset();
        else if (c->kind != ColorKind::Rgb && c->kind != ColorKind::Indexed) c = Color::indexed(palette_index(c->kind));
    };
    norm(v.style.fg);
    norm(v.style.bg);
    norm(v.style.underline_color);
    v.curly = curly && cell.style.underline;
    return v;
}

TEST(Render, RandomFrameSequencesAreRecoveredByATerminal) {
    // Wide graphemes and their empty right halves come often, so that other cells are drawn over
    // either half, and the halves over other cells.
    const std::vector<std::string> symbols = {"a", "b", " ", "é", "e\u0301", "ж", "\x1b", "\x07", "\x7f",
                                              "\xc2\x9b", "\x9b", "", "\xe2\x82", "~", "日", "\U0001F600",
                                              "", "日", "\u202e", "\u0301", "\u2066",
                                              // kept in a cell (7 bytes) and in the shared table
                                              "e\u0301\u0302\u0303",
                                              "a\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308"};
    const std::vector<Style> styles = {
        {},
        {.bold = true},
        {.italic = true, .fg = Color::named(ColorKind::DarkCyan)},
        {.underline = true, .underline_color = Color::rgb(9, 8, 7)},
        {.fg = Color::indexed(200), .bg = Color::named(ColorKind::Reset)},
        {.bold = true, .underline = true, .bg = Color::rgb(0, 0, 0)},
        {.reverse = true, .bg = Color::rgb(0, 0, 0)},
        {.italic = true, .fg = Color::named(ColorKind::DarkCyan), .bg = Color::rgb(0, 0, 0)},
        {.fg = Color::named(ColorKind::Reset), .bg = Color::named(ColorKind::Black), .underline_color = Color::indexed(3)},
        // Each differs from one above in one attribute or one colour only.
        {.bold = true, .italic = true},
        {.reverse = true},
        {.underline = true},
        {.fg = Color::named(ColorKind::Black)},
        {.fg = Color::indexed(0)},
        {.fg = Color::indexed(200), .bg = Color::named(ColorKind::Reset), .underline_color = Color::rgb(9, 8, 7)},
    };
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        const bool curly = seed % 2 == 0;
        CaptureOutput out;
        TerminalRenderer renderer(out, curly, false);
        testing::VtScreen vt(8, 4);
        Frame frame = new_frame(8, 4);
        Frame last_good = frame;
        Frame passed;  // the frame of the last flush, written or not
        bool failed_before = false;
        for (int turn = 0; turn < 60; ++turn) {
            if (failed_before && pick(2) == 0) {
                // Back to the picture the screen had before the failure: the cells the lost
                // write painted differ from it although the frames agree.
                frame = last_good;
                vt.resize(frame.width, frame.height);
            } else if (pick(10) == 0) {
                uint16_t w = static_cast<uint16_t>(1 + pick(12));
                uint16_t h = static_cast<uint16_t>(1 + pick(10));
                frame = new_frame(w, h);
                vt.resize(w, h);
            } else if (pick(3) == 0 && frame.height >= 2) {
                // A band of rows moves up or down as a scrolled view's do.
                const size_t top = pick(frame.height - 1);
                const size_t bottom = top + 2 + pick(frame.height - top - 1);
                const size_t by = 1 + pick(bottom - top - 1);
                const bool up = pick(2) == 0;
                const auto row = [&](size_t y) { return frame.cells.begin() + static_cast<std::ptrdiff_t>(y * frame.width); };
                if (up) {
                    std::copy(row(top + by), row(bottom), row(top));
                } else {
                    std::copy_backward(row(top), row(bottom - by), row(bottom));
                }
            }
            size_t edits = pick(4) == 0 ? frame.cells.size() : pick(6);
            for (size_t e = 0; e < edits; ++e) {
                frame.cells[pick(frame.cells.size())] = Cell{symbols[pick(symbols.size())], styles[pick(styles.size())]};
            }
            CursorRequest cursor;
            if (pick(3) != 0) cursor = CursorPosition{static_cast<uint16_t>(pick(frame.width)), static_cast<uint16_t>(pick(frame.height))};
            CursorStyle style = pick(2) ? CursorStyle::Bar : CursorStyle::Block;
            // Half the frames name the rows that differ from the frame passed before (and a few
            // more), as a frame drawn over the last one does.
            RedrawnRows redrawn;
            if (pick(2) == 0) {
                redrawn = RedrawnRows::none();
                const bool same_size = passed.width == frame.width && passed.height == frame.height;
                for (uint16_t y = 0; y < frame.height; ++y) {
                    const auto row = [&](const Frame& f) { return f.cells.begin() + y * f.width; };
                    if (!same_size || pick(6) == 0 || !std::equal(row(frame), row(frame) + frame.width, row(passed)))
                        redrawn.add(y);
                }
            }
            passed = frame;
            const bool fail = pick(8) == 0;
            out.fail_next = fail;
            out.fail_after = pick(200);
            size_t before = out.writes.size();
            auto result = renderer.flush_frame(frame, cursor, style, redrawn);
            if (out.writes.size() > before) vt.feed(out.last());
            if (fail && out.writes.size() > before) {
                ASSERT_FALSE(result);
                failed_before = true;
                continue;
            }
            ASSERT_TRUE(result);
            failed_before = false;
            last_good = frame;
            ASSERT_TRUE(vt.unknown().empty()) << vt.unknown().front();
            for (uint16_t y = 0; y < frame.height; ++y)
                for (uint16_t x = 0; x < frame.width; ++x)
                    ASSERT_EQ(vt.at(x, y), shown(frame, x, y, curly))
                        << "seed " << seed << " turn " << turn << " at " << x << "," << y;
            ASSERT_EQ(vt.cursor_visible(), cursor.has_value()) << "seed " << seed << " turn " << turn;
            if (cursor) {
                ASSERT_EQ(vt.cursor_x(), cursor->x);
                ASSERT_EQ(vt.cursor_y(), cursor->y);
            }
            ASSERT_EQ(vt.cursor_shape(), style == CursorStyle::Bar ? 6 : 2);
        }
    }
}

}  // namespace
}  // namespace nembra::tui
