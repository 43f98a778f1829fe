/*
 * Covers the written forms of keys and the counts typed before a command. key_notation and
 * format_key_sequence write for display, key_sequence_config_notation writes for a config file,
 * and parse_key_sequence reads the config form back. Tables pin single cases, and a randomized
 * test then checks that parsing undoes the config writer. The last two tests cover building a
 * count digit by digit and swapping the count at the front of a recorded key sequence.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/src/keys/key_count.hpp"
#include "app/src/keys/key_notation.hpp"
#include "app/src/keys/keys.hpp"

namespace nembra::app {
namespace {

using Keys = std::vector<KeyStroke>;
constexpr KeyStroke ch(char32_t c, bool ctrl = false) { return KeyStroke::ch(c, ctrl); }
constexpr KeyStroke named(KeyCode k, bool ctrl = false, bool shift = false) {
    return KeyStroke::named(k, ctrl, shift);
}
constexpr KeyStroke fn(uint8_t n, bool ctrl = false, bool shift = false) {
    return KeyStroke::fn(n, ctrl, shift);
}

// Equal strokes must also hash alike, or a stroke with leftover data in an unused field would be
// missed in a hash table. A named key uses neither character nor function, so setting them must
// change nothing.
TEST(KeyStroke, UnusedPayloadTakesNoPartInEqualityOrHash) {
    KeyStroke a = named(KeyCode::Enter);
    KeyStroke b = a;
    b.character = U'x';
    b.function = 7;
    EXPECT_EQ(a, b);
    EXPECT_EQ(KeyStrokeHash{}(a), KeyStrokeHash{}(b));
    EXPECT_NE(ch(U'g'), ch(U'G'));
    EXPECT_NE(fn(5), fn(5, false, true));
    // Shift with Tab and BackTab are two different strokes, which is why the config notation needs
    // separate names for them.
    EXPECT_NE(named(KeyCode::Tab, false, true), named(KeyCode::BackTab));
}

TEST(Mode, LabelsByValue) {
    EXPECT_EQ(mode_label(Mode::Normal), "NORMAL");
    EXPECT_EQ(mode_label(Mode::VisualBlock), "VISUAL BLOCK");
    EXPECT_EQ(mode_label(Mode::Command), "COMMAND");
    EXPECT_EQ(mode_label(Mode::GitHunks), "GIT HUNKS");
    EXPECT_EQ(mode_label(Mode::Debug), "DEBUG");
}

TEST(KeyNotation, DisplayForms) {
    struct Case {
        KeyStroke key;
        std::string_view text;
    };
    // A plain character stands for itself, even "<" and "-"; a blank is spelled out because it
    // would be invisible. Anything with a modifier is put in angle brackets, Control before Shift.
    // BackTab shows as "<S-Tab>" without its shift flag being set.
    const Case cases[] = {
        {ch(U'w'), "w"},
        {ch(U'G'), "G"},
        {ch(U'$'), "$"},
        {ch(U'<'), "<"},
        {ch(U'-'), "-"},
        {ch(U'é'), "é"},
        {ch(U' '), "<Space>"},
        {ch(U' ', true), "<C-Space>"},
        {ch(U'<', true), "<C-<>"},
        {ch(U'r', true), "<C-r>"},
        {ch(U'H', true), "<C-H>"},
        {named(KeyCode::Enter), "<Enter>"},
        {named(KeyCode::BackTab), "<S-Tab>"},
        {named(KeyCode::PageDown), "<PageDown>"},
        {named(KeyCode::Up, false, true), "<S-Up>"},
        {fn(5), "<F5>"},
        {fn(5, false, true), "<S-F5>"},
        {fn(5, true, true), "<C-S-F5>"},
    };
    for (const Case& c : cases) EXPECT_EQ(key_notation(c.key), c.text) << c.text;
}

TEST(KeyNotation, SequenceForms) {
    struct Case {
        Keys keys;
        std::string_view display;
        std::string_view config;
    };
    // The display form puts a blank between keys and the config form does not, so there a typed
    // blank must be "<Space>" and a plain "<" must be "<lt>", or it would open a key name. A plain
    // ">" needs no name outside brackets, as "<F12>>" shows. Shift with Tab is written
    // "<Shift-Tab>" because "<S-Tab>" reads back as BackTab.
    const Case cases[] = {
        {{}, "", ""},
        {{ch(U'x')}, "x", "x"},
        {{ch(U'g'), ch(U'g')}, "g g", "gg"},
        {{ch(U' '), ch(U'D'), ch(U'o')}, "<Space> D o", "<Space>Do"},
        {{ch(U'w', true), ch(U'<')}, "<C-w> <", "<C-w><lt>"},
        {{ch(U']'), ch(U'd')}, "] d", "]d"},
        {{ch(U' '), ch(U't'), ch(U'f')}, "<Space> t f", "<Space>tf"},
        {{ch(U'<'), ch(U'<')}, "< <", "<lt><lt>"},
        // Keys whose display form would not read back get their own configuration names.
        {{ch(U'<', true)}, "<C-<>", "<C-lt>"},
        {{ch(U'>', true)}, "<C->>", "<C-gt>"},
        {{ch(U'-', true)}, "<C-->", "<C-minus>"},
        {{ch(U' ', true)}, "<C-Space>", "<C-Space>"},
        {{named(KeyCode::Tab, false, true)}, "<S-Tab>", "<Shift-Tab>"},
        {{named(KeyCode::BackTab, true)}, "<C-S-Tab>", "<C-BackTab>"},
        {{fn(12), ch(U'>')}, "<F12> >", "<F12>>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_key_sequence(c.keys), c.display) << c.config;
        EXPECT_EQ(key_sequence_config_notation(c.keys), c.config) << c.display;
    }
}

TEST(ParseKeySequence, Accepted) {
    struct Case {
        std::string_view text;
        Keys keys;
    };
    // Modifiers and key names ignore case, but the character after Control keeps its own: "<c-X>"
    // is Control with X. In "<C-S>" the S is the key, since nothing follows it, while in
    // "<C-S-Tab>" it is Shift. "<S-Tab>" alone means BackTab, yet the long spelling, or Control
    // added to it, gives Tab with the shift flag. In "<C-w>>" the first ">" closes the name and
    // the second is a key.
    const Case cases[] = {
        {"gg", {ch(U'g'), ch(U'g')}},
        {"G", {ch(U'G')}},
        {"<C-x>", {ch(U'x', true)}},
        {"<c-X>", {ch(U'X', true)}},
        {"<CTRL-a>", {ch(U'a', true)}},
        {"<C-H>", {ch(U'H', true)}},
        {"<C-S>", {ch(U'S', true)}},
        {"<Ctrl-Shift-F5>", {fn(5, true, true)}},
        {"<S-F11>", {fn(11, false, true)}},
        {"<S-Tab>", {named(KeyCode::BackTab)}},
        {"<s-tab>", {named(KeyCode::BackTab)}},
        {"<BackTab>", {named(KeyCode::BackTab)}},
        {"<Shift-Tab>", {named(KeyCode::Tab, false, true)}},
        {"<C-S-Tab>", {named(KeyCode::Tab, true, true)}},
        {"<S-Up>", {named(KeyCode::Up, false, true)}},
        {"<lt>", {ch(U'<')}},
        {"<LT>", {ch(U'<')}},
        {"<Space>ff", {ch(U' '), ch(U'f'), ch(U'f')}},
        {"<cr><Enter><RETURN>", {named(KeyCode::Enter), named(KeyCode::Enter), named(KeyCode::Enter)}},
        {"<bs><Backspace>", {named(KeyCode::Backspace), named(KeyCode::Backspace)}},
        {"<esc><Escape>", {named(KeyCode::Esc), named(KeyCode::Esc)}},
        {"<Home><end><PageUp><pagedown>",
         {named(KeyCode::Home), named(KeyCode::End), named(KeyCode::PageUp),
          named(KeyCode::PageDown)}},
        {"<F1>", {fn(1)}},
        {"<f24>", {fn(24)}},
        {"<F+5>", {fn(5)}},
        {"<F05>", {fn(5)}},
        {"-", {ch(U'-')}},
        {">", {ch(U'>')}},
        {"<C-w>>", {ch(U'w', true), ch(U'>')}},
        {"é<C-é>", {ch(U'é'), ch(U'é', true)}},
        // Names that make every Control chord writable.
        {"<C-lt>", {ch(U'<', true)}},
        {"<C-space>", {ch(U' ', true)}},
        {"<C-gt><gt>", {ch(U'>', true), ch(U'>')}},
        {"<C-minus><minus>", {ch(U'-', true), ch(U'-')}},
        {"<C-BackTab>", {named(KeyCode::BackTab, true)}},
    };
    for (const Case& c : cases) {
        auto got = parse_key_sequence(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.keys) << c.text;
    }
}

TEST(ParseKeySequence, Rejected) {
    // A modifier may appear once, whichever way it is spelled, so "<Shift-S-F1>" fails. Shift is
    // refused on characters, named ones such as lt and Space included, because the character
    // itself already carries the case. F numbers run from 1 to 24, and one too long for an integer
    // is refused, not wrapped. "<C-->" is ambiguous with the separator, which is why "<C-minus>"
    // exists. Broken UTF-8 fails both outside and inside brackets, as does a sequence cut short
    // like "a\xc3".
    const std::string_view cases[] = {
        "",
        "<leader>",
        "<>",
        "gg<Esc",
        "<C->",
        "<C-C-x>",
        "<Shift-S-F1>",
        "<X-a>",
        "<C-S-x>",
        "<S-x>",
        "<C-->",
        "<->",
        "<F0>",
        "<F25>",
        "<F>",
        "<F+>",
        "<F-1>",
        "<Fx>",
        "<F99999999999999999999>",
        "<S-lt>",
        "<S-Space>",
        "\xff",
        "a\xc3",
        "<C-\xff>",
    };
    for (std::string_view text : cases) EXPECT_FALSE(parse_key_sequence(text)) << text;
}

// Every key a binding can hold: what the terminal produces (Char without Shift, named keys and
// BackTab with Control, F keys with both) and what a config file can name (named keys with
// Shift too).
KeyStroke random_bindable_key(std::mt19937& rng) {
    static constexpr KeyCode kNamedKeys[] = {KeyCode::Enter, KeyCode::Esc,    KeyCode::Backspace, KeyCode::Tab,
                                             KeyCode::BackTab, KeyCode::Left, KeyCode::Right,   KeyCode::Up,
                                             KeyCode::Down,  KeyCode::Home,   KeyCode::End,     KeyCode::PageUp,
                                             KeyCode::PageDown};
    // Characters with a role in the notation, control characters, and code points of two, three
    // and four UTF-8 bytes. Picking from a full random range would almost never hit the
    // delimiters.
    static const char32_t interesting[] = {U'<', U'>', U'-', U' ', U'a', U'Z', U'0', U'\t',
                                           U'\0', U'\\', U'"', U'é', U'\U0001F600', U'\u3000'};
    // Both flags are drawn for each key, but the character cases ignore shift, since a shifted
    // character has no notation.
    const bool ctrl = rng() % 2;
    const bool shift = rng() % 2;
    switch (rng() % 4) {
        case 0:
            return ch(interesting[rng() % std::size(interesting)], ctrl);
        case 1: {
            char32_t c;
            // The remainder covers 0 to 0x10FFFF, the whole Unicode range. Surrogates are drawn
            // again because they cannot be encoded in UTF-8, so their text could not be parsed
            // back.
            do c = static_cast<char32_t>(rng() % 0x110000);
            while (c >= 0xD800 && c <= 0xDFFF);
            return ch(c, ctrl);
        }
        case 2:
            return named(kNamedKeys[rng() % std::size(kNamedKeys)], ctrl, shift);
        default:
            // The remainder is 0 to 23, so adding one gives F1 to F24, exactly the numbers the
            // parser accepts.
            return fn(static_cast<uint8_t>(1 + rng() % 24), ctrl, shift);
    }
}

TEST(ParseKeySequence, ReadsBackEveryConfigurationNotation) {
    // A fixed seed makes the sequence of keys the same on each run, so a failure can be
    // reproduced.
    std::mt19937 rng(20261215);
    for (int i = 0; i < 20000; ++i) {
        // One to four keys per sequence, never none, because empty text is refused by the parser.
        // Longer ones also test that neighbouring keys written without a separator do not run
        // together.
        Keys keys(1 + rng() % 4);
        for (KeyStroke& k : keys) k = random_bindable_key(rng);
        const std::string text = key_sequence_config_notation(keys);
        auto parsed = parse_key_sequence(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        ASSERT_EQ(*parsed, keys) << text;
    }
}

TEST(KeyCount, DigitsAndZero) {
    // Empty means that no count has been started, which differs from a count of zero and decides
    // how the 0 key is read.
    std::optional<uint64_t> count;
    EXPECT_EQ(count_digit(ch(U'0'), count), std::nullopt);  // "0" first is the line-start motion
    EXPECT_EQ(count_digit(ch(U'x'), count), std::nullopt);
    ASSERT_EQ(count_digit(ch(U'1'), count), 1);
    count = extend_count(count, 1);
    // The same key that was refused above is now a digit, because a count is already in progress;
    // this is how 10 can be typed.
    ASSERT_EQ(count_digit(ch(U'0'), count), 0);
    count = extend_count(count, 0);
    EXPECT_EQ(count, 10u);
    // Control with 7 still counts as 7, so a caller must deal with Control chords before it asks
    // for a digit.
    EXPECT_EQ(count_digit(ch(U'7', true), count), 7);  // modifiers are not looked at
    EXPECT_EQ(extend_count(std::nullopt, 4), 4u);
    // The old count times ten plus the digit: 1844674407370955161 and 5 give 18446744073709551615,
    // the largest 64-bit value. With 6 the sum would be one too large and stays at that maximum
    // instead of wrapping to zero.
    EXPECT_EQ(extend_count(1844674407370955161u, 5), 18446744073709551615u);
    EXPECT_EQ(extend_count(1844674407370955161u, 6), 18446744073709551615u);  // saturates
    EXPECT_EQ(extend_count(18446744073709551615u, 9), 18446744073709551615u);
}

TEST(KeyCount, ReplacePrefix) {
    struct Case {
        Keys keys;
        bool replace;
        uint64_t count;
        Keys expected;
    };
    // When replace is set, the leading digits are removed and the new count is written in their
    // place: 3dw with 12 becomes 12dw. Without leading digits the count is put in front, and keys
    // made only of digits leave just the count. With replace false the keys come back unchanged.
    // Control with 3 is not part of the prefix and stays, unlike in count_digit, which ignores
    // modifiers.
    const Case cases[] = {
        {{ch(U'3'), ch(U'd'), ch(U'w')}, true, 12, {ch(U'1'), ch(U'2'), ch(U'd'), ch(U'w')}},
        {{ch(U'd'), ch(U'w')}, true, 2, {ch(U'2'), ch(U'd'), ch(U'w')}},
        {{ch(U'4'), ch(U'2')}, true, 7, {ch(U'7')}},
        {{ch(U'3'), ch(U'd')}, false, 9, {ch(U'3'), ch(U'd')}},
        {{ch(U'3', true), ch(U'd')}, true, 5, {ch(U'5'), ch(U'3', true), ch(U'd')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replace_key_count_prefix(c.keys, c.replace, c.count), c.expected);
}

}  // namespace
}  // namespace nembra::app
