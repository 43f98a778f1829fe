/*
 * Checks the base64 encoder and decoder against known pairs, against each other, and on inputs of
 * just over 3 MiB. The decoder is strict about length, alphabet and the place of padding, yet
 * tolerates unused bits in the last character before it.
 */
#include "core/src/base64.hpp"

#include <gtest/gtest.h>

namespace nembra::core {
namespace {

TEST(Base64, EncodesWithPadding) {
    // RFC 4648's test vectors, and bytes that are not text.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string_view("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, encoded] : cases) EXPECT_EQ(base64_encode(bytes), encoded);
}

TEST(Base64, DecodesOnlyStrictPaddedText) {
    for (std::string_view bytes : {std::string_view(""), std::string_view("f"), std::string_view("foobar"),
                                   std::string_view("fooba"), std::string_view("\0\xff\xfe", 3)})
        EXPECT_EQ(base64_decode(base64_encode(bytes)), std::string(bytes));
    // These cover missing or excess padding, whitespace, padding in the wrong place, and the URL
    // alphabet's "-" and "_".
    for (std::string_view bad : {"Zg", "Zg=", "Z===", "Zm9v\n", " Zm9v", "Zm=v", "Zm9-", "Zm9_", "=Zm9"})
        EXPECT_FALSE(base64_decode(bad)) << bad;
    // 3 MiB divides by three, so the 5 extra bytes leave a remainder of two and the long text ends
    // in a single "=".
    const std::string long_bytes((std::size_t{3} << 20) + 5, 'b');
    EXPECT_EQ(base64_decode(base64_encode(long_bytes)), long_bytes);
}

TEST(Base64, DecodesKnownText) {
    // Every character of the alphabet, and padding whose last character carries bits beyond
    // the final byte: those bits are dropped, as a lenient decoder drops them.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Zm9vYmFy", "foobar"},
        {"AP/+", std::string_view("\0\xff\xfe", 3)},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/",
         std::string_view("\x00\x10\x83\x10\x51\x87\x20\x92\x8b\x30\xd3\x8f\x41\x14\x93\x51\x55\x97"
                          "\x61\x96\x9b\x71\xd7\x9f\x82\x18\xa3\x92\x59\xa7\xa2\x9a\xab\xb2\xdb\xaf"
                          "\xc3\x1c\xb3\xd3\x5d\xb7\xe3\x9e\xbb\xf3\xdf\xbf",
                          48)},
        {"Zh==", "f"},
        {"Zm9=", "fo"},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(base64_decode(text), std::string(bytes)) << text;
}

TEST(Base64, LongInputAcrossEncoderPieces) {
    const std::string bytes((std::size_t{3} << 20) + 4, 'a');
    const std::string encoded = base64_encode(bytes);
    // Rounding up to whole groups gives 1048578 groups, or 4194312 characters. Padding in the
    // middle would change that. The assertion also protects the `substr` below, whose start would
    // wrap on a shorter result.
    ASSERT_EQ(encoded.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(encoded.substr(0, 8), "YWFhYWFh");
    EXPECT_EQ(encoded.substr(encoded.size() - 8), "YWFhYQ==");
}

}  // namespace
}  // namespace nembra::core
