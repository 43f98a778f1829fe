#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <optional>

#include "tui/src/frame.hpp"

namespace nembra::tui {
namespace {

TEST(Frame, NewFrameIsBlankAndRowMajor) {
    Frame a = new_frame(80, 24);
    ASSERT_EQ(a.cells.size(), 1920u);
    EXPECT_EQ(a, new_frame(80, 24));
    EXPECT_EQ(a.cells[0], (Cell{" ", Style{}}));
    EXPECT_EQ(&cell_at(a, 79, 23), &a.cells.back());

    Cell marked{"x", Style{.bold = true}};
    set_cell(a, 3, 2, marked);
    Frame expected = new_frame(80, 24);
    expected.cells[163] = marked;
    EXPECT_EQ(a, expected);
}

TEST(Frame, AResetFrameIsBlankAtItsNewSize) {
    Frame a = new_frame(6, 2);
    set_cell(a, 1, 1, Cell{"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", Style{.italic = true}});  // long symbol
    set_cell(a, 5, 0, Cell{"", Style{.fg = Color::rgb(1, 2, 3)}});
    for (auto [w, h] : {std::pair<uint16_t, uint16_t>{6, 2}, {9, 3}, {2, 1}, {0, 4}}) {
        reset_frame(a, w, h);
        EXPECT_EQ(a, new_frame(w, h)) << w << "x" << h;
    }
}

// Cells compare by their bytes: a symbol must read back as written and equal exactly the
// symbols of the same text, whether it fits in the cell or is kept in the shared table.
TEST(Frame, SymbolsKeepTheirTextAndCompareByIt) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";  // 25 bytes
    const std::string marks = "a" + std::string(20, '\x01');
    const std::string flag = "\U0001F1E9\U0001F1EA";  // 8 bytes: just past what a cell holds
    const std::string heart = "\u2764\uFE0F";            // 6 bytes
    for (const std::string& text : {std::string(), std::string("x"), std::string("\u00E9"),
                                    std::string(Symbol::kInlineBytes, 'q'), std::string(Symbol::kInlineBytes + 1, 'q'),
                                    flag, heart, family, marks}) {
        Symbol s(text);
        EXPECT_EQ(std::string_view(s), text);
        EXPECT_EQ(s.size(), text.size());
        EXPECT_EQ(s.empty(), text.empty());
        EXPECT_EQ(s, Symbol(std::string(text)));  // another copy of the text, another address
        EXPECT_NE(s, Symbol(text + "!"));
    }
    // Growing past the cell's room, and back to one byte: no trace of the earlier text stays.
    Symbol grown("e");
    std::string expected = "e";
    for (int k = 0; k < 10; ++k) {
        grown.append("\u0301");
        expected += "\u0301";
        EXPECT_EQ(std::string_view(grown), expected);
    }
    // A cluster past what a cell shows keeps its first whole code points.
    std::string stack = "e";
    while (stack.size() < 400) stack += "\u0301";
    const Symbol cut(stack);
    EXPECT_EQ(cut.size(), Symbol::kMaxBytes - 1);  // 1 + 2k bytes, the last mark not split
    EXPECT_EQ(std::string_view(cut), std::string_view(stack).substr(0, Symbol::kMaxBytes - 1));
    grown.assign("z");
    EXPECT_EQ(grown, Symbol("z"));
    Symbol short_again(family);
    short_again.assign("ab");
    EXPECT_EQ(short_again, Symbol("ab"));
}

// The frame writer compares rows as memory: cells of equal value, however their styles came to
// be, must have equal bytes.
TEST(Frame, EqualCellsHaveEqualBytes) {
    std::optional<Color> emptied = Color::rgb(200, 100, 50);
    emptied.reset();  // the standard optional keeps the old bytes behind an absent value
    Style built;
    built.fg = Color::indexed(7);
    built.fg.reset();
    built.bg = emptied;
    built.underline_color = Color::rgb(1, 2, 3);
    built.underline_color = std::nullopt;
    const std::optional<Color> absent;
    const Style literal{.fg = absent, .bg = std::nullopt};
    const Cell cells[] = {Cell{"x", built}, Cell{"x", literal}, Cell{"x", Style{}}};
    for (const Cell& c : cells) {
        EXPECT_EQ(c, cells[0]);
        EXPECT_EQ(0, std::memcmp(&c, &cells[0], sizeof(Cell)));
    }

    Style red{.fg = Color::named(ColorKind::Red)};
    std::optional<Color> kept = Color::named(ColorKind::Red);
    const Style also_red{.fg = kept};
    EXPECT_EQ(0, std::memcmp(&red, &also_red, sizeof(Style)));
    EXPECT_EQ(red.fg, Color::named(ColorKind::Red));
    EXPECT_EQ(red.fg, kept);
    red.fg.reset();
    EXPECT_FALSE(red.fg.has_value());
    EXPECT_EQ(red.fg, std::nullopt);
    EXPECT_EQ(0, std::memcmp(&red, &cells[2].style, sizeof(Style)));

    // Attributes switched on and off again leave no bit behind, and a style made in memory that
    // held other bytes has none of them.
    Style toggled{.bold = true, .italic = true, .underline = true, .reverse = true};
    toggled.bold = toggled.italic = toggled.underline = toggled.reverse = false;
    EXPECT_EQ(0, std::memcmp(&toggled, &cells[2].style, sizeof(Style)));
    alignas(Style) unsigned char dirty[sizeof(Style)];
    std::memset(dirty, 0xA5, sizeof dirty);
    const Style* made = new (dirty) Style{.underline = true};
    Style underlined;
    underlined.underline = true;
    EXPECT_EQ(0, std::memcmp(made, &underlined, sizeof(Style)));
}

// No colour is its own value, apart from every real colour: the default colour of a role
// (ColorKind::Reset, whose bytes are all zero) is a chosen colour.
TEST(Frame, AnAbsentColourDiffersFromEveryChosenOne) {
    const CellColor none;
    for (Color chosen : {Color::named(ColorKind::Reset), Color::named(ColorKind::Black), Color::indexed(0),
                         Color::rgb(0, 0, 0), Color::rgb(255, 255, 255)}) {
        const CellColor set = chosen;
        EXPECT_TRUE(set.has_value());
        EXPECT_EQ(*set, chosen);
        EXPECT_NE(set, none);
        EXPECT_NE(0, std::memcmp(&set, &none, sizeof(CellColor)));
        EXPECT_EQ(std::optional<Color>(set), chosen);
    }
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(std::optional<Color>(none), std::nullopt);
    EXPECT_EQ(none.value_or(Color::named(ColorKind::Blue)), Color::named(ColorKind::Blue));
    EXPECT_EQ(*none, Color{});  // read anyway: the default colour
}

TEST(FrameDeathTest, OutsideTheFrameAborts) {
    Frame empty_width = new_frame(0, 24);
    Frame empty_height = new_frame(80, 0);
    Frame full = new_frame(80, 24);
    EXPECT_TRUE(empty_width.cells.empty());
    EXPECT_TRUE(empty_height.cells.empty());
    EXPECT_DEATH(cell_at(empty_width, 0, 0), "cell out of bounds");
    EXPECT_DEATH(cell_at(empty_height, 0, 0), "cell out of bounds");
    EXPECT_DEATH(cell_at(full, 80, 0), "cell out of bounds");
    EXPECT_DEATH(set_cell(full, 0, 24, Cell{}), "cell out of bounds");
}

TEST(Frame, GraphemeCountFollowsExtendedClusters) {
    struct Case {
        std::string_view text;
        uint16_t count;
    };
    const Case cases[] = {
        {"", 0},
        {"e\u0301", 1},
        {"\r\n", 1},
        {"\U0001F1E9\U0001F1EA", 1},  // one flag
        {"abc", 3},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // joined family
        {"a\tb", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(grapheme_count(c.text), c.count) << c.text;

    std::string long_text(65537, 'x');
    EXPECT_EQ(grapheme_count(long_text), 1);  // wraps at 16 bits
}

}  // namespace
}  // namespace nembra::tui
