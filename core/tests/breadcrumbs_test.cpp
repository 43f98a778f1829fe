#include "core/src/breadcrumbs.hpp"

#include <gtest/gtest.h>

#include "core/src/buffer.hpp"
#include "core/src/display_width.hpp"
#include "core/tests/outline_items.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

using nembra::testing::outline_item;

const std::vector<OutlineItem> kItems{
    outline_item("Shape", SymbolKind::Class, 0, 100, {outline_item("area", SymbolKind::Method, 10, 50)}),
    outline_item("main", SymbolKind::Function, 100, 120),
};

using Seg = BreadcrumbSegment;

// Crumbs from the file to the innermost symbol at the cursor, with their columns, paths and
// kinds; only the last one built is marked last.
TEST(Breadcrumbs, LayOutFileAndEnclosingSymbols) {
    const std::string cls = std::string(symbol_kind_look(SymbolKind::Class).icon) + " Shape";
    const std::string method = std::string(symbol_kind_look(SymbolKind::Method).icon) + " area";
    struct Case {
        Rect bar;
        uint64_t cursor;
        bool ascii;
        std::string text;
        std::vector<Seg> segments;
    };
    const std::string icon(symbol_kind_look(SymbolKind::Class).icon);
    const auto icon_width = static_cast<uint16_t>(string_display_width(icon));
    const uint32_t method_start = static_cast<uint32_t>(10 + cls.size() + 5);
    const Case cases[] = {
        {{0, 0, 80, 1}, 20, false, "a.hpp \u203a " + cls + " \u203a " + method,
         {Seg{"a.hpp", std::nullopt, 0, 5, false, SymbolKind::File, 0},
          Seg{cls, OutlinePath{0}, 8, 15, false, SymbolKind::Class, 10},
          Seg{method, OutlinePath{0, 0}, 18, 24, true, SymbolKind::Method, method_start}}},
        {{4, 2, 80, 1}, 20, true, "a.hpp > Shape > area",
         {Seg{"a.hpp", std::nullopt, 4, 9, false, SymbolKind::File, 0},
          Seg{"Shape", OutlinePath{0}, 12, 17, false, SymbolKind::Class, 8},
          Seg{"area", OutlinePath{0, 0}, 20, 24, true, SymbolKind::Method, 16}}},
        // Outside every symbol: the file crumb alone, and it is the last.
        {{0, 0, 80, 1}, 130, true, "a.hpp", {Seg{"a.hpp", std::nullopt, 0, 5, true, SymbolKind::File, 0}}},
        // Too narrow: the crumb at the edge shows its visible part, the later ones are dropped.
        {{0, 0, 11, 1}, 20, true, "a.hpp > Sha", {Seg{"a.hpp", std::nullopt, 0, 5, false, SymbolKind::File, 0},
                                                   Seg{"Sha", OutlinePath{0}, 8, 11, false, SymbolKind::Class, 8}}},
        // A separator that does not fit leaves the crumb after it out.
        {{0, 0, 7, 1}, 20, true, "a.hpp >", {Seg{"a.hpp", std::nullopt, 0, 5, false, SymbolKind::File, 0}}},
        // With icons, the edge cuts after the icon, inside the name, or before the icon.
        {{0, 0, static_cast<uint16_t>(8 + icon_width), 1}, 20, false, "a.hpp \u203a " + icon,
         {Seg{"a.hpp", std::nullopt, 0, 5, false, SymbolKind::File, 0},
          Seg{icon, OutlinePath{0}, 8, static_cast<uint16_t>(8 + icon_width), false, SymbolKind::Class, 10}}},
        {{0, 0, static_cast<uint16_t>(11 + icon_width), 1}, 20, false, "a.hpp \u203a " + icon + " Sh",
         {Seg{"a.hpp", std::nullopt, 0, 5, false, SymbolKind::File, 0},
          Seg{icon + " Sh", OutlinePath{0}, 8, static_cast<uint16_t>(11 + icon_width), false, SymbolKind::Class, 10}}},
        {{0, 0, 8, 1}, 20, false, "a.hpp \u203a ", {Seg{"a.hpp", std::nullopt, 0, 5, false, SymbolKind::File, 0}}},
        {{0, 0, 7, 1}, 20, false, "a.hpp \u203a", {Seg{"a.hpp", std::nullopt, 0, 5, false, SymbolKind::File, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Breadcrumbs b = build_breadcrumbs({c.bar, "a.hpp", kItems, outline_path_to_offset(kItems, c.cursor), c.ascii});
        EXPECT_EQ(b.text, c.text);
        EXPECT_EQ(b.segments, c.segments);
    }
}

// A grapheme of width 0 ends its crumb's label, and the crumbs after it go on; a hidden format
// character is no such grapheme: it takes the cell of the substitute it is drawn as.
TEST(Breadcrumbs, ZeroWidthGraphemeEndsTheLabel) {
    const std::vector<OutlineItem> marked{
        outline_item("\u0301" "cd", SymbolKind::Class, 0, 10, {outline_item("x", SymbolKind::Field, 2, 4)})};
    Breadcrumbs b = build_breadcrumbs({{0, 0, 40, 1}, "f", marked, outline_path_to_offset(marked, 3), true});
    EXPECT_EQ(b.text, "f >  > x");
    ASSERT_EQ(b.segments.size(), 2u);
    EXPECT_EQ(b.segments[1].label, "x");
    EXPECT_EQ(b.segments[1].start_column, 7);

    const std::vector<OutlineItem> hidden{
        outline_item("ab\u200b" "cd", SymbolKind::Class, 0, 10, {outline_item("x", SymbolKind::Field, 2, 4)})};
    // After an icon, the mark joins the space before it, as it does in the whole label.
    const std::string icon(symbol_kind_look(SymbolKind::Class).icon);
    const std::string field(symbol_kind_look(SymbolKind::Field).icon);
    b = build_breadcrumbs({{0, 0, 40, 1}, "f", marked, outline_path_to_offset(marked, 3), false});
    EXPECT_EQ(b.text, "f \u203a " + icon + " \u0301" "cd \u203a " + field + " x");
    ASSERT_EQ(b.segments.size(), 3u);
    EXPECT_EQ(b.segments[1].label, icon + " \u0301" "cd");

    b = build_breadcrumbs({{0, 0, 40, 1}, "f", hidden, outline_path_to_offset(hidden, 3), true});
    EXPECT_EQ(b.text, "f > ab\u200b" "cd > x");
    ASSERT_EQ(b.segments.size(), 3u);
    EXPECT_EQ(b.segments[2].start_column, 12);
}

TEST(Breadcrumbs, ColumnFindsTheCrumbAndItsPath) {
    Breadcrumbs b = build_breadcrumbs({{0, 0, 80, 1}, "a.hpp", kItems, outline_path_to_offset(kItems, 20), true});  // "a.hpp > Shape > area"
    using Hit = std::optional<std::optional<OutlinePath>>;
    EXPECT_EQ(breadcrumb_path_at_column(b, 0), Hit(std::optional<OutlinePath>()));  // the file crumb
    EXPECT_EQ(breadcrumb_path_at_column(b, 6), std::nullopt);                      // a separator
    EXPECT_EQ(breadcrumb_path_at_column(b, 12), Hit(OutlinePath{0}));
    EXPECT_EQ(breadcrumb_path_at_column(b, 16), Hit(OutlinePath{0, 0}));
    EXPECT_EQ(breadcrumb_path_at_column(b, 20), std::nullopt);
}

TEST(Breadcrumbs, FileNameOfTheBuffer) {
    Buffer buffer;
    EXPECT_EQ(breadcrumb_file_name(buffer), "[No Name]");
    buffer.path = "/tmp/dir/shapes.hpp";
    EXPECT_EQ(breadcrumb_file_name(buffer), "shapes.hpp");
    // A name that is no UTF-8 shows as none; a Windows path cannot hold one (its text comes back
    // with U+FFFD in place of the byte, a name like any).
    buffer.path = platform::text_path("/tmp/dir/bad\xff.hpp");
    const bool bytes_kept = platform::path_text(*buffer.path) == "/tmp/dir/bad\xff.hpp";
    EXPECT_EQ(breadcrumb_file_name(buffer), bytes_kept ? "[No Name]" : "bad\xEF\xBF\xBD.hpp");
}

}  // namespace
}  // namespace nembra::core
