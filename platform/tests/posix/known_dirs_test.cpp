/*
 * Checks how known_dir_from picks a directory from an XDG value and a home path, both passed as
 * arguments, so the process environment stays untouched.
 */
#include <gtest/gtest.h>

#include "platform/src/known_dirs.hpp"

namespace nembra::platform {
namespace {

TEST(KnownDirs, XdgValueThenHomeDefaultThenUnavailable) {
    struct Case {
        KnownDir which;
        const char* xdg;
        const char* home;
        const char* expected;  // nullptr: unavailable
    };
    // A relative or empty XDG value counts as unset: "relative/state" with home "/home/u" gives
    // "/home/u/.local/state/nembra". A relative home is no use either, and then there is no
    // directory at all.
    const Case cases[] = {
        {KnownDir::Config, "/x/conf", "/home/u", "/x/conf/nembra"},
        {KnownDir::Config, nullptr, "/home/u", "/home/u/.config/nembra"},
        {KnownDir::State, "relative/state", "/home/u", "/home/u/.local/state/nembra"},
        {KnownDir::Data, "", "/home/u", "/home/u/.local/share/nembra"},
        {KnownDir::Cache, nullptr, "/home/u", "/home/u/.cache/nembra"},
        {KnownDir::State, nullptr, "relative-home", nullptr},
        {KnownDir::Data, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto got = known_dir_from(c.which, c.xdg, c.home);
        if (c.expected) {
            ASSERT_TRUE(got) << c.expected;
            EXPECT_EQ(got->native(), c.expected);
        } else {
            ASSERT_FALSE(got);
        }
    }
    EXPECT_EQ(KnownDirUnavailable{KnownDir::State}.text(), "state directory is unavailable");
}

}  // namespace
}  // namespace nembra::platform
