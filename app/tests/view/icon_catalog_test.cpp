/*
 * Checks the file icon catalogue from two sides. One test walks the raw tables for names, two-part
 * endings and extensions and holds them to the order and form of their keys; the other asks for
 * icons by path and compares every field of the answer. The path cases also fix which match wins
 * and which inputs end at the default icon.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/src/view/icon_catalog.hpp"

namespace nembra::app {
namespace {

TEST(IconCatalog, TablesAreSortedCompleteAndUnique) {
    const auto t = icon_catalog_detail::tables();
    struct Table {
        const icon_catalog_detail::IconRow* rows;
        size_t count;
        size_t expected;
    };
    // The sizes are written out, so adding or removing a row in a table means changing its number
    // here as well.
    for (const auto& [rows, count, expected] :
         {Table{t.names, t.name_count, 217}, Table{t.two_part, t.two_part_count, 18},
          Table{t.extensions, t.extension_count, 474}}) {
        EXPECT_EQ(count, expected);
        // A strict comparison of neighbours proves sorted order and rules out duplicate keys at
        // once.
        for (size_t i = 1; i < count; ++i) EXPECT_LT(rows[i - 1].key, rows[i].key) << rows[i].key;
        for (size_t i = 0; i < count; ++i) {
            EXPECT_FALSE(rows[i].kind.empty());
            EXPECT_GE(rows[i].glyph, 0xE000u) << rows[i].key;  // private use areas
            EXPECT_EQ(std::string(rows[i].key), [&] {
                std::string k(rows[i].key);
                std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) {
                    // Bytes from 0x80 up are left as they are, so keys with multi-byte UTF-8
                    // characters compare unchanged.
                    return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
                });
                return k;
            }()) << "keys are lower case";
        }
    }
}

TEST(IconCatalog, LookupsByNameTwoPartAndExtension) {
    struct Case {
        std::optional<std::string_view> path;
        std::string_view kind;
        IconSource source;
        uint32_t rgb;
        char32_t glyph;
        uint8_t palette;
    };
    // A whole name beats an extension, as README.md shows, and is matched without regard to case.
    // Two-part endings beat the last part alone but still report Extension as their source. A path
    // that is not valid UTF-8 gets the default icon even though it ends in .rs.
    const Case cases[] = {
        {"/x/Makefile", "Makefile", IconSource::Name, 0x6D8086, 0xE779, 66},
        {"MAKEFILE", "Makefile", IconSource::Name, 0x6D8086, 0xE779, 66},
        {"Makefile.am", "Default", IconSource::Fallback, 0x6D8086, 0xF0F6, 66},
        {"src/index.d.ts", "TypeScriptDeclaration", IconSource::Extension, 0xD59855, 0xE628, 172},
        {"main.ts", "TypeScript", IconSource::Extension, 0x519ABA, 0xE628, 74},
        {"foo.test.tsx", "TypeScriptReactTest", IconSource::Extension, 0x1354BF, 0xF499, 26},
        {"button.stories.tsx", "StorybookTsx", IconSource::Extension, 0xFF4785, 0xE8B3, 204},
        {".gitignore", "GitIgnore", IconSource::Name, 0xF54D27, 0xE702, 196},
        {".env", "Env", IconSource::Name, 0xFAF743, 0xF462, 227},
        {"CMakeLists.txt", "CMakeLists", IconSource::Name, 0xDCE3EB, 0xE794, 254},
        {"README.md", "Readme", IconSource::Name, 0xEDEDED, 0xF00BA, 255},
        {"lib.rs", "Rs", IconSource::Extension, 0xDEA584, 0xE68B, 216},
        {"x.🔥", "Mojo", IconSource::Extension, 0xFF4C1F, 0xF06D, 196},
        {".foo", "Default", IconSource::Fallback, 0x6D8086, 0xF0F6, 66},
        {"notes.", "Default", IconSource::Fallback, 0x6D8086, 0xF0F6, 66},
        {"dir/", "Default", IconSource::Fallback, 0x6D8086, 0xF0F6, 66},
        {std::nullopt, "Default", IconSource::Fallback, 0x6D8086, 0xF0F6, 66},
        {"bad\xff.rs", "Default", IconSource::Fallback, 0x6D8086, 0xF0F6, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? std::string(*c.path) : "(none)");
        FileIcon icon = file_icon_for_path(c.path);
        EXPECT_EQ(icon.kind, c.kind);
        EXPECT_EQ(icon.source, c.source);
        // Splits the packed colour into bytes: 0x519ABA gives 0x51, 0x9A and 0xBA, each cast
        // keeping the low eight bits.
        EXPECT_EQ(icon.color, tui::Color::rgb(uint8_t(c.rgb >> 16), uint8_t(c.rgb >> 8), uint8_t(c.rgb)));
        EXPECT_EQ(icon.glyph, c.glyph);
        EXPECT_EQ(icon.terminal_color, c.palette);
        EXPECT_EQ(icon.ascii_glyph, 'f');
    }
    // The counterpart to the test and stories cases above: without a known middle part, the plain
    // extension decides.
    EXPECT_EQ(file_icon_for_path("foo.tsx").kind, "Tsx");
}

}  // namespace
}  // namespace nembra::app
