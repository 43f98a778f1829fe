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
    for (std::string_view bad : {"Zg", "Zg=", "Z===", "Zm9v\n", " Zm9v", "Zm=v", "Zm9-", "Zm9_", "=Zm9"})
        EXPECT_FALSE(base64_decode(bad)) << bad;
    const std::string long_bytes((std::size_t{3} << 20) + 5, 'b');
    EXPECT_EQ(base64_decode(base64_encode(long_bytes)), long_bytes);
}

TEST(Base64, LongInputAcrossEncoderPieces) {
    const std::string bytes((std::size_t{3} << 20) + 4, 'a');
    const std::string encoded = base64_encode(bytes);
    ASSERT_EQ(encoded.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(encoded.substr(0, 8), "YWFhYWFh");
    EXPECT_EQ(encoded.substr(encoded.size() - 8), "YWFhYQ==");
}

}  // namespace
}  // namespace nembra::core
