/*
 * Checks how a theme is built from its id and an optional palette text, and how colours are then
 * looked up, mixed and chosen for contrast. Each test builds its own themes, so the order of tests
 * does not matter. Colours that are not RGB, such as indexed or named ones, run through many of
 * the checks, because they cannot be mixed or measured and each function needs a defined answer
 * for them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/src/view/theme.hpp"

namespace nembra::app {
namespace {

// Each cast keeps the low eight bits, so 0x3366FF splits into 33, 66 and FF.
constexpr Color rgb(uint32_t v) { return Color::rgb(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)); }
const Color kWhite = rgb(0xFFFFFF), kBlack = rgb(0x000000);

// Joins 21 equal entries after "1:". The separator goes only between entries, so six-digit entries
// give 2 + 21 * 6 + 20 = 148 characters, the accepted length, and such a text can be refused only
// for what it contains.
std::string palette_text(const std::string& entry_for_all, char sep = ':') {
    std::string s = "1:";
    for (int i = 0; i < 21; ++i) {
        if (i) s += sep;
        s += entry_for_all;
    }
    return s;
}

// A palette with a white foreground, black background and distinct ANSI colours.
std::string sample_palette() {
    std::string s = "1:FFFFFF:000000:AAAAAA:3366FF:202020";
    for (int i = 0; i < 16; ++i) {
        // Eight bytes fit exactly: a colon, six hex digits and the closing null. The values stay
        // within two digits each, from 00FF40 at 0 to F00F40 at 15.
        char buf[8];
        std::snprintf(buf, sizeof buf, ":%02X%02X%02X", i * 16, 255 - i * 16, 0x40);
        s += buf;
    }
    return s;
}

// Neither a change of case nor the bare family name is matched.
TEST(Theme, NamesAreExact) {
    EXPECT_EQ(parse_theme_id("catppuccin-mocha"), ThemeId::CatppuccinMocha);
    EXPECT_EQ(parse_theme_id("everforest-light-soft"), ThemeId::EverforestLightSoft);
    EXPECT_EQ(parse_theme_id("Catppuccin-Mocha"), std::nullopt);
    EXPECT_EQ(parse_theme_id("everforest"), std::nullopt);
}

TEST(Theme, PaletteTextIsAcceptedOnlyInItsExactForm) {
    ASSERT_EQ(sample_palette().size(), 148u);
    // The linear_tint flag is the sign used here that the palette was accepted; the refused texts
    // below leave it false.
    EXPECT_TRUE(build_theme(ThemeId::Terminal, sample_palette()).linear_tint);
    // In order: one character short, one too many, another leading digit, lower-case hex digits
    // and a wrong separator.
    const std::string bad[] = {
        sample_palette().substr(0, 147),
        sample_palette() + "0",
        "2:" + sample_palette().substr(2),
        palette_text("abcdef"),
        palette_text("ABCDEF", ';'),
    };
    for (const auto& text : bad) {
        // A refused text does not fail the build: the theme falls back to indexed and reset
        // colours, with nothing taken from the text.
        Theme t = build_theme(ThemeId::Terminal, text);
        EXPECT_FALSE(t.linear_tint) << text;
        EXPECT_EQ(t.mode_normal, Color::indexed(12));
        EXPECT_EQ(t.foreground, Color::named(tui::ColorKind::Reset));
    }
    Theme none = build_theme(ThemeId::Terminal, std::nullopt);
    EXPECT_FALSE(none.default_colors);
    EXPECT_EQ(capture_color(none, "variable"), Color::named(tui::ColorKind::Reset));
}

TEST(Theme, TerminalPaletteDerivesColoursAndReadableText) {
    Theme t = build_theme(ThemeId::Terminal, sample_palette());
    EXPECT_EQ(t.foreground, kWhite);
    EXPECT_EQ(t.background, kBlack);
    EXPECT_EQ(t.mode_normal, rgb(0x3366FF));
    EXPECT_EQ(t.cursor_line_number, rgb(0xAAAAAA));
    // An assertion that ends the test, since the next line reads through the optional.
    ASSERT_TRUE(t.default_colors);
    EXPECT_EQ(t.default_colors->first, kWhite);
    // The panel is a dark mix of black and 0x202020: white text reads best on it.
    EXPECT_EQ(t.panel_foreground, kWhite);
    EXPECT_EQ(t.panel_background, mix_colors_linear(kBlack, rgb(0x202020), 0.72f));
}

TEST(Theme, CaptureColourFallsBackByDottedPrefix) {
    Theme t = build_theme(ThemeId::CatppuccinMocha);
    // Parts are dropped from the right until a name is known. A longer known name wins over a
    // shorter one, which is why "comment.documentation" differs from "comment.line", the latter
    // falling back to "comment".
    EXPECT_EQ(capture_color(t, "keyword.control.import"), rgb(0xCBA6F7));  // Mauve, via "keyword"
    EXPECT_EQ(capture_color(t, "markup.heading.3"), rgb(0x74C7EC));        // Sapphire
    EXPECT_EQ(capture_color(t, "markup.heading.marker.1"), rgb(0xCBA6F7));
    EXPECT_EQ(capture_color(t, "comment.documentation"), rgb(0x94E2D5));
    EXPECT_EQ(capture_color(t, "comment.line"), rgb(0x7F849C));
    // Heading levels have entries of their own and the shorter names have none here, so an
    // unlisted level finds no colour.
    EXPECT_EQ(capture_color(t, "markup.heading.7"), std::nullopt);
    EXPECT_EQ(capture_color(t, "nothing.like.it"), std::nullopt);

    // Kept by where the name lies, a look still follows the name found there now.
    std::string name = "keyword";
    EXPECT_TRUE(query_capture_look(name).keyword);
    EXPECT_EQ(look_color(t, query_capture_look(name)), rgb(0xCBA6F7));
    name = "comment";  // the same length, in the same storage
    // A lookup that trusted address and length alone would still answer with the look of "keyword"
    // here.
    EXPECT_FALSE(query_capture_look(name).keyword);
    EXPECT_EQ(look_color(t, query_capture_look(name)), rgb(0x7F849C));
}

TEST(Theme, ContrastRatio) {
    // White has luminance 1 and black 0, and 0.05 is added to each: 1.05 / 0.05 = 21. The order of
    // the two colours does not matter.
    EXPECT_NEAR(contrast_ratio(kBlack, kWhite), 21.0f, 1e-4);
    EXPECT_NEAR(contrast_ratio(kWhite, kBlack), 21.0f, 1e-4);
    EXPECT_FLOAT_EQ(contrast_ratio(rgb(0x336699), rgb(0x336699)), 1.0f);
    // A colour without RGB values cannot be measured and gives 1, the lowest ratio.
    EXPECT_FLOAT_EQ(contrast_ratio(Color::named(tui::ColorKind::Reset), kWhite), 1.0f);
}

TEST(Theme, LinearMixing) {
    Color a = rgb(0x102030), b = rgb(0xF0E0D0);
    EXPECT_EQ(mix_colors_linear(a, b, 0.0f), a);
    EXPECT_EQ(mix_colors_linear(a, b, 1.0f), b);
    // Amounts outside 0 to 1 are clamped, so -3 acts as 0 and 7 as 1.
    EXPECT_EQ(mix_colors_linear(a, b, -3.0f), a);
    EXPECT_EQ(mix_colors_linear(a, b, 7.0f), b);
    EXPECT_EQ(mix_colors_linear(kBlack, kWhite, 0.5f), rgb(0xBCBCBC));  // linear light, not sRGB
    // If either colour is not RGB, the first one comes back whatever the amount.
    EXPECT_EQ(mix_colors_linear(Color::indexed(3), b, 0.5f), Color::indexed(3));
    EXPECT_EQ(mix_colors_linear(a, Color::indexed(3), 0.5f), a);
}

TEST(Theme, TintUsesHunkTintsThenItsFamilyMixing) {
    Theme ever = build_theme(ThemeId::EverforestDarkMedium);
    // The expected value is the theme's fixed tint for added lines, not a blend of the two
    // arguments.
    EXPECT_EQ(tint_color(ever, *ever.background, *ever.git_added, 0.3f), rgb(0x425047));
    EXPECT_EQ(tint_color(ever, *ever.background, *ever.git_removed, 0.3f), rgb(0x514045));
    // Halfway between 0 and 255 is 127.5, which rounds up to 128, or 0x80.
    EXPECT_EQ(tint_color(ever, kBlack, kWhite, 0.5f), rgb(0x808080));  // plain sRGB, halves up

    Theme term = build_theme(ThemeId::Terminal, sample_palette());
    // The 0.5 asked for acts as 0.215 in linear light, a far weaker mix; 0.5 itself would give
    // BCBCBC.
    EXPECT_EQ(tint_color(term, kBlack, kWhite, 0.5f), mix_colors_linear(kBlack, kWhite, 0.215f));
    Theme plain = build_theme(ThemeId::Terminal);
    EXPECT_EQ(tint_color(plain, Color::indexed(0), kWhite, 0.5f), Color::indexed(0));
}

TEST(Theme, ReadableForegroundOnBadges) {
    Theme ever = build_theme(ThemeId::EverforestDarkMedium);
    // Panel-coloured text on the light blue badge reads below 4.5:1: the default background
    // (bg0) reads better than the default foreground and is taken.
    Color badge = *ever.mode_normal;
    EXPECT_EQ(readable_foreground(ever, ever.panel_background, badge), rgb(0x2D353B));
    // With no preferred colour the choice falls on the same default as when the preferred one is
    // too faint.
    EXPECT_EQ(readable_foreground(ever, std::nullopt, badge), rgb(0x2D353B));
    EXPECT_EQ(readable_foreground(ever, kBlack, badge), kBlack);  // already readable
    Theme mocha = build_theme(ThemeId::CatppuccinMocha);  // no default colours: text stays
    // Text and badge are the same colour, a ratio of 1, and the text is still returned because
    // there is nothing to replace it with.
    EXPECT_EQ(readable_foreground(mocha, rgb(0x89B4FA), rgb(0x89B4FA)), rgb(0x89B4FA));
}

}  // namespace
}  // namespace nembra::app
