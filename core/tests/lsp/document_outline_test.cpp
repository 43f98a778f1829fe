// The server's document symbols as outline items: hierarchical symbols with their nesting
// checks, flat records of the requested document only, the kind rule and tree equality; and the
// answer's text read into records as its JSON tree would give them.
#include <gtest/gtest.h>

#include "core/src/lsp/document_outline.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// Takes start line, start character, end line, end character, counted from zero with the end
// exclusive. In kText, range(1, 6, 1, 7) is the `x` at byte 12 + 6 = 18.
json range(uint32_t l0, uint32_t c0, uint32_t l1, uint32_t c1) {
    return {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}
// `whole` covers the full declaration and `selection` just its name. The selection must lie inside
// the whole for the symbol to be accepted.
json symbol(std::string name, int kind, json whole, json selection, json children = json::array()) {
    return {{"name", std::move(name)}, {"kind", kind}, {"range", std::move(whole)},
            {"selectionRange", std::move(selection)}, {"children", std::move(children)}};
}

// The one record of an answer listing `symbol`.
LspSymbolRecord record_of(const json& symbol) {
    // Goes through the text of a full answer, so the tests that use this helper also exercise the
    // reader. When the reading fails, the expectation records it and an empty record lets the test
    // go on.
    auto answer = read_document_symbol_answer(json{{"id", 1}, {"result", json::array({symbol})}}.dump());
    EXPECT_TRUE(answer && !answer->error && answer->symbols.size() == 1);
    return answer && answer->symbols.size() == 1 ? answer->symbols[0] : LspSymbolRecord{};
}

// "class Box {\n  int x;\n};\n": lines start at 0, 12 and 21.
const char* const kText = "class Box {\n  int x;\n};\n";

// Line and character pairs become byte offsets through the line starts. The field's range is 12 +
// 2 = 14 up to 12 + 8 = 20, and the class ends at 21 + 2 = 23. An outline item keeps only the
// start of the selection: 6 for `Box`, 18 for `x`.
TEST(DocumentOutline, HierarchicalSymbolsKeepTheirTreeAndDropWhatDoesNotFit) {
    Buffer buffer(kText);
    json field = symbol("x", 8, range(1, 2, 1, 8), range(1, 6, 1, 7));
    json good = symbol("Box", 5, range(0, 0, 2, 2), range(0, 6, 0, 9), json::array({field}));
    good["detail"] = "struct";
    auto item = document_symbol_to_outline(record_of(good), buffer);
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, (OutlineItem{"Box", {OutlineItem{"x", {}, std::nullopt, 14, 20, 18, SymbolKind::Field}},
                                  "struct", 0, 23, 6, SymbolKind::Class}));

    // Each entry breaks one rule and must give no item. The first line has 11 characters, so
    // column 40 is refused, not pulled back to the line's end.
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
    for (const auto& c : dropped) EXPECT_FALSE(document_symbol_to_outline(record_of(c.symbol), buffer)) << c.what;

    // A child that does not fit goes with its own children; its siblings stay.
    json bad_child = symbol("bad", 6, range(0, 6, 0, 9), range(0, 0, 0, 1), json::array({field}));
    // The field inside `bad_child` would be valid alone, but it is not moved up to Box. If it
    // were, there would be two children named `x` instead of the one sibling.
    auto parent = document_symbol_to_outline(record_of(symbol("Box", 5, range(0, 0, 2, 2), range(0, 6, 0, 9),
                                                              json::array({bad_child, field}))),
                                             buffer);
    ASSERT_TRUE(parent);
    ASSERT_EQ(parent->children.size(), 1u);
    EXPECT_EQ(parent->children[0].name, "x");
}

// The protocol numbers its kinds from 1 (File) to 26 (TypeParameter). A number outside that range,
// such as 0, 27 or -3, does not drop the symbol; it is kept with the kind Other.
TEST(DocumentOutline, KindsAreTheProtocolsCountedFromZeroWithOtherForTheRest) {
    Buffer buffer(kText);
    const struct {
        int kind;
        SymbolKind expected;
    } cases[] = {{0, SymbolKind::Other}, {1, SymbolKind::File}, {12, SymbolKind::Function},
                 {26, SymbolKind::TypeParameter}, {27, SymbolKind::Other}, {-3, SymbolKind::Other}};
    for (const auto& c : cases) {
        auto item = document_symbol_to_outline(record_of(symbol("a", c.kind, range(0, 0, 0, 1), range(0, 0, 0, 1))), buffer);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->kind, c.expected) << c.kind;
    }
}

TEST(DocumentOutline, FlatRecordsOfTheRequestedDocumentOnly) {
    Buffer buffer(kText);
    // A flat record has a `location` with its own uri in place of `range` and `selectionRange`,
    // and names its parent in `containerName` instead of being nested.
    auto record = [](std::string uri, json r) {
        return record_of(json{{"name", "Box"}, {"kind", 23}, {"containerName", "ns"},
                              {"location", {{"uri", std::move(uri)}, {"range", std::move(r)}}}});
    };
    auto item = outline_item_from_symbol_information(record("file:///w/a.cpp", range(0, 6, 0, 9)), "file:///w/a.cpp", buffer);
    ASSERT_TRUE(item);
    // With no selection range to use, the selection is the start of the range, 6. The container's
    // name takes the place of the detail, and there are no children.
    EXPECT_EQ(*item, (OutlineItem{"Box", {}, "ns", 6, 9, 6, SymbolKind::Struct}));
    EXPECT_FALSE(outline_item_from_symbol_information(record("file:///w/b.cpp", range(0, 6, 0, 9)), "file:///w/a.cpp", buffer))
        << "another document's symbol";
    EXPECT_FALSE(outline_item_from_symbol_information(record("file:///w/a.cpp", range(0, 9, 0, 6)), "file:///w/a.cpp", buffer))
        << "an end before its start";
}

// The reader has two ways to say no. An answer whose result has the wrong shape is still read,
// with the reason in `error`; a body it does not handle gives no answer at all, and that is the
// caller's sign to use the JSON reader.
TEST(DocumentOutline, AnswersThatAreNoListOfSymbolsSayWhyAndOthersAreLeftToTheJsonReader) {
    // A missing or null result counts as an empty list, not as an error. Symbols read before a bad
    // element are kept beside the error, so `[{"name":"a"},3]` gives one symbol. A list inside the
    // list is not flattened.
    const struct {
        const char* body;
        std::optional<std::string> error;  // of an answer read
        size_t symbols;
    } read[] = {
        {R"({"id":1,"result":null})", std::nullopt, 0},
        {R"({"id":1})", std::nullopt, 0},
        {R"({"id":1,"result":[]})", std::nullopt, 0},
        {R"({"id":1,"result":"x"})", "expected a list of document symbols, got string", 0},
        {R"({"id":1,"result":{"name":"a"}})", "expected a list of document symbols, got object", 0},
        {R"({"id":1,"result":1.5})", "expected a list of document symbols, got number", 0},
        {R"({"id":1,"result":[{"name":"a"},3]})", "a document symbol that is not an object", 1},
        {R"({"id":1,"result":[[{"name":"a"}]]})", "a document symbol that is not an object", 0},
        // The last of a member given twice counts.
        {R"({"id":1,"result":"x","result":[{}]})", std::nullopt, 1},
    };
    for (const auto& c : read) {
        auto answer = read_document_symbol_answer(c.body);
        ASSERT_TRUE(answer) << c.body;
        EXPECT_EQ(answer->error, c.error) << c.body;
        EXPECT_EQ(answer->symbols.size(), c.symbols) << c.body;
    }
    // The 130 brackets are balanced and sit in a member that is otherwise passed over, so it is
    // the nesting depth alone that makes the reader give up.
    const std::string deep = R"({"id":1,"result":[{"x":)" + std::string(130, '[') + std::string(130, ']') + "}]}";
    // Left to the JSON reader are an error reply, a message with a method, a body that is not an
    // object, one that is cut short and one with text after its end.
    for (const std::string& body : {std::string(R"({"id":1,"error":{"code":1,"message":"no"}})"),
                                    std::string(R"({"id":1,"method":"x","result":[]})"), std::string("[]"),
                                    std::string(R"({"id":1,"result":[})"), std::string(R"({"id":1} x)"), deep})
        EXPECT_FALSE(read_document_symbol_answer(body)) << body;
}

TEST(DocumentOutline, RecordsKeepWhatATreeWouldGiveTheOutline) {
    const auto one = [](const char* symbol) {
        return record_of(json::parse(symbol));
    };
    const LspRange r{{1, Utf16Column{2}}, {3, Utf16Column{4}}};
    // Other members are passed over, whatever they hold, and the last of a member given twice
    // counts, also when it cannot be read.
    LspSymbolRecord a = one(R"({"tags":[{"name":"no","range":5}],"name":"x","name":"a","detail":7,"kind":"5",
        "range":{"start":{"line":1,"character":2},"end":{"line":3,"character":4},"extra":{"start":0}},
        "selectionRange":{"start":{"line":1,"character":2},"end":{"line":3,"character":4}},"selectionRange":[],
        "children":[{"name":"gone"}],"children":[1,{"name":"c","kind":12},[{"name":"d"}]]})");
    // The `name` inside `tags` must not leak into the symbol, nor the `start` inside `extra` into
    // the range.
    EXPECT_EQ(a.name, "a");
    // A member of the wrong type counts as absent: the number 7 gives no detail, and the string
    // "5" is not read as the kind Class.
    EXPECT_EQ(a.detail, std::nullopt);
    EXPECT_EQ(a.kind, SymbolKind::Other);
    EXPECT_EQ(a.range, r);
    EXPECT_EQ(a.selection, std::nullopt);
    EXPECT_FALSE(a.flat);
    // Among children, the number and the nested list are passed over without an error, unlike in
    // the top-level list, where an element that is not an object is reported.
    ASSERT_EQ(a.children.size(), 1u);
    EXPECT_EQ(a.children[0].name, "c");
    EXPECT_EQ(a.children[0].kind, SymbolKind::Function);

    // A position is two counts that fit 32 bits, no negative, fraction or other type.
    for (const char* bad : {R"({"line":-1,"character":0})", R"({"line":1.0,"character":0})",
                            R"({"line":4294967296,"character":0})", R"({"line":"1","character":0})",
                            R"({"character":0})", "[1,0]", "null"}) {
        // The end is valid each time, so one unreadable position is enough to lose the whole
        // range. 4294967296 is 2^32, one more than 32 bits can hold.
        const std::string text = std::string(R"({"range":{"end":{"line":0,"character":0},"start":)") + bad + "}}";
        EXPECT_EQ(one(text.c_str()).range, std::nullopt) << bad;
    }
    // The largest 32-bit line is accepted, and an end before its start is kept as given. That
    // order is checked later, when the record is turned into an outline item against a buffer.
    EXPECT_EQ(one(R"({"range":{"start":{"line":4294967295,"character":0},"end":{"line":0,"character":0}}})").range,
              (LspRange{{4294967295u, Utf16Column{0}}, {0, Utf16Column{0}}}));

    // A "location" makes a flat record whatever it holds; its uri and range only when an object.
    LspSymbolRecord flat = one(R"({"name":"b","containerName":"ns","location":{"uri":"file:///a","range":
        {"start":{"line":1,"character":2},"end":{"line":3,"character":4}}}})");
    EXPECT_TRUE(flat.flat && flat.location_object);
    EXPECT_EQ(flat.location_uri, "file:///a");
    EXPECT_EQ(flat.location_range, r);
    EXPECT_EQ(flat.container_name, "ns");
    LspSymbolRecord odd = one(R"({"name":"b","location":{"uri":"file:///a"},"location":"file:///a"})");
    // The record stays flat although its location is a string, so it is not mistaken for a
    // hierarchical symbol that lacks its range.
    EXPECT_TRUE(odd.flat);
    EXPECT_FALSE(odd.location_object);
    EXPECT_EQ(odd.location_uri, std::nullopt);
}

TEST(DocumentOutline, TreesAreEqualOnlyInEveryFieldDownToTheLeaves) {
    const OutlineItem leaf{"x", {}, std::nullopt, 14, 20, 18, SymbolKind::Field};
    const std::vector<OutlineItem> a{OutlineItem{"Box", {leaf}, "d", 0, 23, 6, SymbolKind::Class}};
    EXPECT_TRUE(symbol_trees_equal(a, a));
    std::vector<OutlineItem> b = a;
    b[0].children[0].selection = 19;
    EXPECT_FALSE(symbol_trees_equal(a, b));
    // Starts again from `a`, so the missing detail is the single difference and the earlier change
    // to the leaf cannot hide a comparison that ignores it.
    b = a;
    b[0].detail.reset();
    EXPECT_FALSE(symbol_trees_equal(a, b));
    EXPECT_FALSE(symbol_trees_equal(a, {}));
}

}  // namespace
}  // namespace nembra::core
