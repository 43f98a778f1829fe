/*
 * Checks reads, writes and appends on registers, each holding text and a linewise flag. Every
 * write shown returns the content it stored, and a named write also reaches the unnamed register.
 */
#include "core/src/registers.hpp"

#include <gtest/gtest.h>

namespace nembra::core {
namespace {

TEST(Registers, ReadsOfUnwrittenNamesAreEmptyCharwise) {
    Registers r;
    EXPECT_EQ(read_register(r, std::nullopt), RegisterContent{});
    EXPECT_EQ(read_register(r, U'a'), RegisterContent{});
}

TEST(Registers, NamedWritesAlsoSetTheUnnamedRegister) {
    Registers r;
    EXPECT_EQ(write_register(r, U'a', false, {"x\n", true}), (RegisterContent{"x\n", true}));
    EXPECT_EQ(read_register(r, std::nullopt), (RegisterContent{"x\n", true}));
    // A write without a name goes to the unnamed register alone, so 'a' keeps its linewise text.
    write_register(r, std::nullopt, false, {"y", false});
    EXPECT_EQ(read_register(r, U'a'), (RegisterContent{"x\n", true}));
    EXPECT_EQ(read_register(r, std::nullopt), (RegisterContent{"y", false}));
}

TEST(Registers, Append) {
    struct Case {
        std::optional<RegisterContent> old;
        RegisterContent added;
        RegisterContent joined;
    };
    // If either side is linewise, the result is too, and a missing line end is added: "x\n" plus
    // "abc" gives "x\nabc\n".
    const Case cases[] = {
        {std::nullopt, {"y\n", true}, {"y\n", true}},      // missing: stored unchanged
        {RegisterContent{"", true}, {"abc", false}, {"abc", false}},  // empty: the new flag wins
        {RegisterContent{"abc", false}, {"def", false}, {"abcdef", false}},
        {RegisterContent{"x\n", true}, {"abc", false}, {"x\nabc\n", true}},
        {RegisterContent{"x", false}, {"y\r\n", true}, {"x\ny\r\n", true}},  // the separator is one LF
    };
    for (const Case& c : cases) {
        Registers r;
        // The old content is placed directly in the map, so only the append itself is under test.
        if (c.old) r.named[U'q'] = *c.old;
        EXPECT_EQ(write_register(r, U'q', true, c.added), c.joined);
        EXPECT_EQ(read_register(r, U'q'), c.joined);
    }
    Registers r;
    write_register(r, std::nullopt, false, {"a", false});
    // Without a name there is nothing to append to: "b" replaces "a" despite the append flag.
    EXPECT_EQ(write_register(r, std::nullopt, true, {"b", false}), (RegisterContent{"b", false}));
}

}  // namespace
}  // namespace nembra::core
