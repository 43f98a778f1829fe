#include <gtest/gtest.h>

#include "core/src/path_display.hpp"

namespace nembra::core {
namespace {

TEST(StripVerbatimPrefix, OnlyTheExactPrefixesGo) {
    struct Case {
        std::string_view path, expected;
    };
    const Case cases[] = {
        {R"(\\?\UNC\srv\share\a.txt)", R"(\\srv\share\a.txt)"},
        {R"(\\?\C:\dir\a.txt)", R"(C:\dir\a.txt)"},
        {R"(C:\dir\a.txt)", R"(C:\dir\a.txt)"},
        {R"(dir\a.txt)", R"(dir\a.txt)"},
        {R"(\\?\unc\srv\a)", R"(unc\srv\a)"},  // only upper-case UNC is the network form
        {"/home/u/a.txt", "/home/u/a.txt"},
        {"/a/./b/../c", "/a/./b/../c"},  // nothing else is normalised
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_verbatim_prefix(c.path), c.expected) << c.path;
        EXPECT_EQ(strip_verbatim_prefix(std::filesystem::path(c.path)), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace nembra::core
