/*
 * Checks the nesting limit that stands in front of the TOML parser. The first test gives text to
 * the scan alone and compares the exact place where it stops, since a limit off by one shows up
 * only there. The second goes through the parsing call and expects the refusal as an ordinary
 * parse error with position and path.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/src/config/bounded_toml.hpp"

namespace nembra::app {
namespace {

// The result is 2 * segments - 1 characters long, with the dot before segment n in column 2n - 2;
// the expected columns below rest on that.
std::string dotted(std::size_t segments) {
    std::string key = "k";
    for (std::size_t i = 1; i < segments; ++i) key += ".k";
    return key;
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(BoundedToml, NestingIsMeasuredWhereTheLibraryWouldRecurse) {
    const std::size_t max = kMaxTomlNesting;
    struct Case {
        std::string text;
        std::optional<std::pair<int, int>> refused_at;  // line, column
    };
    // A refusal points at the dot or bracket that opens the level too many. For max + 1 segments
    // that is the dot in column 2 * max. Levels add up across a header and the keys under it: max
    // / 2 plus max / 2 is still accepted. An inline table takes a level too, so in "x = {" the dot
    // before segment max is already refused.
    const Case cases[] = {
        {dotted(max) + " = 1\n", std::nullopt},
        {dotted(max + 1) + " = 1\n", {{1, int(2 * max)}}},
        {"a = 1\n[" + dotted(max + 1) + "]\n", {{2, int(2 * max + 1)}}},
        {"[[" + dotted(max / 2) + "]]\n" + dotted(max / 2) + " = 1\n", std::nullopt},
        {"[" + dotted(max / 2) + "]\n" + dotted(max / 2 + 1) + " = 1\n", {{2, int(max)}}},
        {"x = " + repeated("{a = ", max - 1) + "1" + repeated("}", max - 1) + "\n", std::nullopt},
        {"x = " + repeated("[", max + 1) + repeated("]", max + 1) + "\n", {{1, int(max + 5)}}},
        {"x = {" + dotted(max + 1) + " = 1}\n", {{1, int(2 * max + 3)}}},
        // Dots that are not key separators.
        {"\"" + dotted(1000) + "\" = 1\n", std::nullopt},
        {"s = '''\n[" + dotted(1000) + "]\n'''\n", std::nullopt},
        {"s = \"\"\"\n\\\"\"\"" + dotted(1000) + "\"\"\"\n", std::nullopt},
        {"# " + dotted(1000) + "\nv = [1.5, 2.5, 1979-05-27T07:32:00.999]\n", std::nullopt},
        {"v = [\n  [1.5], # " + dotted(1000) + "\n  {a.b = 2.5},\n]\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto where = excessive_toml_nesting(c.text);
        SCOPED_TRACE(c.text.substr(0, 60));
        // Must stop the case on a mismatch, because refused_at is dereferenced below.
        ASSERT_EQ(where.has_value(), c.refused_at.has_value());
        if (where) {
            EXPECT_EQ(std::pair(int(where->line), int(where->column)), *c.refused_at);
        }
    }
}

TEST(BoundedToml, ExcessiveNestingIsAParseErrorNotACrash) {
    const std::string deep = dotted(100'000) + " = 1\n";
    try {
        (void)parse_bounded_toml(deep, "/cfg/config.toml");
        FAIL() << "parsed";
    } catch (const toml::parse_error& e) {
        EXPECT_EQ(e.description(), "tables, arrays and dotted keys nest deeper than 128 levels");
        EXPECT_EQ(e.source().begin.line, 1u);
        EXPECT_EQ(*e.source().path, "/cfg/config.toml");
    }
    EXPECT_EQ(parse_bounded_toml("[a.b]\nc.d = 1\n", "x")["a"]["b"]["c"]["d"].value<int>(), 1);
}

}  // namespace
}  // namespace nembra::app
