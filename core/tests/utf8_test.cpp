#include "core/src/utf8.hpp"

#include <gtest/gtest.h>

namespace nembra::core {
namespace {

TEST(Utf8, IllFormedBytesAndTheirMaximalSubparts) {
    struct Case {
        std::string_view text;
        bool ill_formed;
        std::size_t subpart;  // bytes one shown replacement stands for
        bool partial;         // more bytes could still complete it
    };
    const Case cases[] = {
        {"a", false, 1, false},
        {"\xEF\xBF\xBD", false, 3, false},        // U+FFFD itself is well-formed
        {"\xE2\x82\xAC", false, 3, false},
        {"\xE2\x82", true, 2, true},              // cut short
        {"\xE2\x82x", true, 2, false},            // cut short by another character
        {"\xF0\x9F\x98", true, 3, true},
        {"\xE0\x80\x80", true, 1, false},         // overlong: the second byte already fails
        {"\xED\xA0\x80", true, 1, false},         // surrogate
        {"\xF4\x90\x80\x80", true, 1, false},     // past U+10FFFF
        {"\xC0\xAF", true, 1, false},             // a lead byte that starts nothing
        {"\x80", true, 1, false},                 // a stray continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(decode_utf8(c.text, 0).ill_formed(), c.ill_formed);
        EXPECT_EQ(utf8_maximal_subpart(c.text, 0), c.subpart);
        EXPECT_EQ(utf8_ends_in_partial_sequence(c.text, 0), c.partial);
    }
}

// Eight bytes are tested at once: every byte value, at every place of a text that has whole words
// and a tail, tells the text as the byte alone tells itself.
TEST(PrintableAscii, EveryByteAtEveryPlaceOfAText) {
    static_assert(is_printable_ascii("a ~") && !is_printable_ascii("a\tb"));
    for (std::size_t length : {1u, 8u, 19u}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string text(length, 'x');
                text[at] = static_cast<char>(value);
                ASSERT_EQ(is_printable_ascii(std::string_view(text)), is_printable_ascii(text[at]))
                    << "length " << length << ", byte " << value << " at " << at;
            }
        }
    }
}

}  // namespace
}  // namespace nembra::core
