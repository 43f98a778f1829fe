// The server's document symbols as outline items: hierarchical symbols with their nesting
// checks, flat records of the requested document only, the kind rule and tree equality.
#include <gtest/gtest.h>

#include "core/src/lsp/document_outline.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

json range(uint32_t l0, uint32_t c0, uint32_t l1, uint32_t c1) {
    return {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}
json symbol(std::string name, int kind, json whole, json selection, json children = json::array()) {
    return {{"name", std::move(name)}, {"kind", kind}, {"range", std::move(whole)},
            {"selectionRange", std::move(selection)}, {"children", std::move(children)}};
}

// "class Box {\n  int x;\n};\n": lines start at 0, 12 and 21.
const char* const kText = "class Box {\n  int x;\n};\n";

TEST(DocumentOutline, HierarchicalSymbolsKeepTheirTreeAndDropWhatDoesNotFit) {
    Buffer buffer(kText);
    json field = symbol("x", 8, range(1, 2, 1, 8), range(1, 6, 1, 7));
    json good = symbol("Box", 5, range(0, 0, 2, 2), range(0, 6, 0, 9), json::array({field}));
    good["detail"] = "struct";
    auto item = document_symbol_to_outline(good, buffer);
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, (OutlineItem{"Box", {OutlineItem{"x", {}, std::nullopt, 14, 20, 18, SymbolKind::Field}},
                                  "struct", 0, 23, 6, SymbolKind::Class}));

    const struct {
        const char* what;
        json symbol;
    } dropped[] = {
        {"selection before the range", symbol("a", 5, range(0, 6, 0, 9), range(0, 0, 0, 3))},
        {"selection past the range", symbol("a", 5, range(0, 0, 0, 5), range(0, 3, 0, 9))},
        {"range end before its start", symbol("a", 5, range(1, 0, 0, 0), range(0, 0, 0, 0))},
        {"a line the buffer does not have", symbol("a", 5, range(0, 0, 9, 0), range(0, 0, 0, 1))},
        {"a column past the line's end", symbol("a", 5, range(0, 0, 0, 40), range(0, 0, 0, 1))},
        {"no name", json{{"kind", 5}, {"range", range(0, 0, 0, 1)}, {"selectionRange", range(0, 0, 0, 1)}}},
    };
    for (const auto& c : dropped) EXPECT_FALSE(document_symbol_to_outline(c.symbol, buffer)) << c.what;

    // A child that does not fit goes with its own children; its siblings stay.
    json bad_child = symbol("bad", 6, range(0, 6, 0, 9), range(0, 0, 0, 1), json::array({field}));
    auto parent = document_symbol_to_outline(symbol("Box", 5, range(0, 0, 2, 2), range(0, 6, 0, 9),
                                                     json::array({bad_child, field})), buffer);
    ASSERT_TRUE(parent);
    ASSERT_EQ(parent->children.size(), 1u);
    EXPECT_EQ(parent->children[0].name, "x");
}

TEST(DocumentOutline, KindsAreTheProtocolsCountedFromZeroWithOtherForTheRest) {
    Buffer buffer(kText);
    const struct {
        int kind;
        SymbolKind expected;
    } cases[] = {{0, SymbolKind::Other}, {1, SymbolKind::File}, {12, SymbolKind::Function},
                 {26, SymbolKind::TypeParameter}, {27, SymbolKind::Other}, {-3, SymbolKind::Other}};
    for (const auto& c : cases) {
        auto item = document_symbol_to_outline(symbol("a", c.kind, range(0, 0, 0, 1), range(0, 0, 0, 1)), buffer);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->kind, c.expected) << c.kind;
    }
}

TEST(DocumentOutline, FlatRecordsOfTheRequestedDocumentOnly) {
    Buffer buffer(kText);
    auto record = [](std::string uri, json r) {
        return json{{"name", "Box"}, {"kind", 23}, {"containerName", "ns"},
                    {"location", {{"uri", std::move(uri)}, {"range", std::move(r)}}}};
    };
    auto item = outline_item_from_symbol_information(record("file:///w/a.cpp", range(0, 6, 0, 9)), "file:///w/a.cpp", buffer);
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, (OutlineItem{"Box", {}, "ns", 6, 9, 6, SymbolKind::Struct}));
    EXPECT_FALSE(outline_item_from_symbol_information(record("file:///w/b.cpp", range(0, 6, 0, 9)), "file:///w/a.cpp", buffer))
        << "another document's symbol";
    EXPECT_FALSE(outline_item_from_symbol_information(record("file:///w/a.cpp", range(0, 9, 0, 6)), "file:///w/a.cpp", buffer))
        << "an end before its start";
}

TEST(DocumentOutline, TreesAreEqualOnlyInEveryFieldDownToTheLeaves) {
    const OutlineItem leaf{"x", {}, std::nullopt, 14, 20, 18, SymbolKind::Field};
    const std::vector<OutlineItem> a{OutlineItem{"Box", {leaf}, "d", 0, 23, 6, SymbolKind::Class}};
    EXPECT_TRUE(symbol_trees_equal(a, a));
    std::vector<OutlineItem> b = a;
    b[0].children[0].selection = 19;
    EXPECT_FALSE(symbol_trees_equal(a, b));
    b = a;
    b[0].detail.reset();
    EXPECT_FALSE(symbol_trees_equal(a, b));
    EXPECT_FALSE(symbol_trees_equal(a, {}));
}

}  // namespace
}  // namespace nembra::core
