#include "core/src/pop_grapheme.hpp"

#include <gtest/gtest.h>

namespace nembra::core {
namespace {

TEST(PopGrapheme, RemovesOneWholeCluster) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"ab", "a"},
        {"ae\xCC\x81", "a"},                                             // e + combining acute
        {"a\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "a"},          // a ZWJ sequence
        {"a\r\n", "a"},                                                  // CR LF is one cluster
    };
    for (Case c : cases) {
        pop_grapheme(c.text);
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
}  // namespace nembra::core
