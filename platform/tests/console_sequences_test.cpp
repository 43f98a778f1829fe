// Terminal output carried out by a console's own calls: what the console is asked to do for
// each piece of the renderer's language, recorded as text.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/src/console_sequences.hpp"

namespace nembra::platform {
namespace {

// Stands in for the console and writes each call it gets as a word in one log, separated by
// spaces, so the order of the calls and their values are compared in a single string.
class Recorder final : public LegacyConsole {
public:
    std::string log;

    // Printable ASCII is logged as it is and any other UTF-16 unit as hex in angle brackets. A
    // character outside the BMP therefore shows as its two surrogates, such as <D83D><DE00>.
    void write_text(const char16_t* text, std::size_t length) override {
        add("text:");
        for (std::size_t i = 0; i < length; ++i) {
            const char16_t c = text[i];
            if (c >= 0x20 && c < 0x7F) {
                log += static_cast<char>(c);
            } else {
                char hex[12];
                std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(c));
                log += hex;
            }
        }
    }
    void set_attributes(uint16_t attributes) override {
        char hex[16];
        std::snprintf(hex, sizeof hex, "attr:%04X", attributes);
        add(hex);
    }
    // Both values count from 0 and the column comes first, while the sequence counts from 1 with
    // the row first: ESC[3;5H is logged as move:4,2.
    void move_cursor(uint16_t column, uint16_t row) override {
        add("move:" + std::to_string(column) + "," + std::to_string(row));
    }
    // Rows count from 0 and bottom is one past the band: ESC[2;10r followed by ESC[3S gives
    // scroll:1-10,3. Positive rows move the text up and negative ones down.
    void scroll(uint16_t top, uint16_t bottom, int rows) override {
        add("scroll:" + std::to_string(top) + "-" + std::to_string(bottom) + "," + std::to_string(rows));
    }
    void show_cursor(bool shown) override { add(shown ? "cursor:on" : "cursor:off"); }
    void cursor_shape(int shape) override { add("shape:" + std::to_string(shape)); }
    void alternate_screen(bool on) override { add(on ? "alternate:on" : "alternate:off"); }

private:
    void add(const std::string& what) {
        if (!log.empty()) log += ' ';
        log += what;
    }
};

// Each case feeds terminal output and compares the calls that follow. Text is gathered across
// sequences that change nothing, so setting red three times still gives one attr:0004 and one
// text:ABC. Colours change their numbering on the way: terminal red is 1, but the console's red
// bit is 4. Index 9, bright red, becomes C, and over the dark blue background 1 it gives 001C.
TEST(SequenceTranslator, CarriesOutWhatTheRendererSends) {
    struct Case {
        const char* what;
        // A piece may end inside a sequence or a UTF-8 character; the translator has to keep the
        // start until the next piece brings the rest.
        std::vector<std::string> pieces;  // fed one after another
        std::string calls;
        // The attributes that stand for default colours, text colour in the low four bits and
        // background in the next four. With 0x1E, red on the default background is 14, default
        // text reversed is E1, and ending the reverse gives 1E again.
        uint16_t defaults = 0x07;
    };
    const Case cases[] = {
        {"moves and text", {"\x1b[3;5Hab\x1b[Hc\x1b[;7H"}, "move:4,2 text:ab move:0,0 text:c move:6,0"},
        {"16, 256 and true colours, bold", {"\x1b[0;38;5;9;48;2;0;0;128;1mX"}, "attr:001C text:X"},
        {"the cube and the greys of 256", {"\x1b[38;5;46;48;5;244mX"}, "attr:008A text:X" /* bright green on grey */},
        {"default colours are the console's own, reverse swaps them",
         {"\x1b[31;49mA\x1b[39;7mB\x1b[27mC"},
         "attr:0014 text:A attr:00E1 text:B attr:001E text:C",
         0x1E},
        {"an attribute the console already has is not set again", {"\x1b[31mA\x1b[31mB\x1b[0;31mC"}, "attr:0004 text:ABC"},
        {"underline, plain and extended; the underline's colour is dropped",
         {"\x1b[4mA\x1b[24;4:3;58;2;1;2;3mB\x1b[59;24mC"},
         "attr:8007 text:AB attr:0007 text:C"},
        {"a wide character's second cell is held by a zero-width one",
         {"\xe6\x97\xa5x\xc3\xa9"},
         "text:<65E5><FEFF>x<00E9>"},
        {"outside the BMP: wide keeps its two units, narrow is one",
         {"\xf0\x9f\x98\x80|\xf3\xb0\x93\x86|"},
         "text:<D83D><DE00>|<FFFD>|"},
        {"a band scrolled up and down, then the whole screen again",
         {"\x1b[0m\x1b[2;10r\x1b[3S\x1b[5;8r\x1b[T\x1b[r"},
         "attr:0007 move:0,0 scroll:1-10,3 move:0,0 scroll:4-8,-1 move:0,0"},
        {"the cursor and the alternate screen",
         {"\x1b[?1049h\x1b[?25l\x1b[6 q\x1b[2 q\x1b[?25h\x1b[0 q\x1b[?1049l"},
         "alternate:on cursor:off shape:6 shape:2 cursor:on shape:0 alternate:off"},
        {"modes and strings the console has no use for leave nothing",
         {"\x1b[?2004h\x1b[?1000h\x1b[?1006h\x1b[>1u\x1b[>4;1m\x1b[<u\x1b]777;a;b\x1b\\\x1b]0;title\x07\x1b(BX"},
         "text:X"},
        {"a sequence and a character cut between writes",
         {"\x1b[1", "0;2H\xc3", "\xa9\x1b", "[32m\xe6\x97", "\xa5"},
         "move:1,9 text:<00E9> attr:0002 text:<65E5><FEFF>"},
        {"CAN ends a sequence cut short, ESC starts the next", {"\x1b[12\x18" "ab\x1b[3\x1b[2;2Hc"}, "text:ab move:1,1 text:c"},
        {"bytes that are no UTF-8", {"a\xff" "b\xc3" "c"}, "text:a<FFFD>b<FFFD>c"},
    };
    for (const Case& c : cases) {
        // A new translator for each case, as colours and unfinished sequences carry over from one
        // feed to the next.
        SequenceTranslator translator(c.defaults);
        Recorder recorder;
        for (const std::string& piece : c.pieces) translator.feed(piece, recorder);
        EXPECT_EQ(recorder.log, c.calls) << c.what;
    }
}

// Adds up the text of all the calls, so the result holds wherever the translator splits the line,
// provided nothing is lost or doubled.
TEST(SequenceTranslator, TextIsHandedOverInPiecesItsBufferHolds) {
    SequenceTranslator translator;
    Recorder recorder;
    const std::string line(1500, 'x');
    translator.feed(line, recorder);
    std::size_t total = 0;
    for (std::size_t at = recorder.log.find("text:"); at != std::string::npos; at = recorder.log.find("text:", at + 1)) {
        const std::size_t end = recorder.log.find(' ', at);
        // The 5 is the length of "text:". The line has no spaces, so a piece runs to the next
        // space or to the end of the log.
        total += (end == std::string::npos ? recorder.log.size() : end) - at - 5;
    }
    EXPECT_EQ(total, line.size());
}

TEST(SequenceTranslator, WideCharacters) {
    for (char32_t c : {U'日', U'本', U'가', U'Ａ', U'😀', U'🀄', U'\U00020000'})
        EXPECT_TRUE(is_wide_character(c)) << static_cast<unsigned>(c);
    // Private-use symbols count as narrow even outside the BMP. U+F04C6 is the character that the
    // table above expects as a single <FFFD>, one unit for one cell.
    for (char32_t c : {U'a', U'é', U'─', U'\uE0A0', U'\U000F04C6', U'ｱ' /* halfwidth katakana */})
        EXPECT_FALSE(is_wide_character(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace nembra::platform
