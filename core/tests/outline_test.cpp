/*
 * Checks how source text becomes a tree of outline items and how an offset is turned into a path
 * through that tree. Most tests parse a text, run an outline query over the tree, print the items
 * as indented lines and compare them with an expected string, so a wrong kind, name, position,
 * order or nesting shows up as a text difference. The path tests skip parsing and build items by
 * hand, since names and spans are enough for them. The last test keeps one buffer through a long
 * run of edits and compares its outline at each step with a fresh parse and with a plain run of
 * the query.
 */
#include "core/src/outline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/grammars.hpp"
#include "core/tests/text_pieces.hpp"

namespace nembra::core {
namespace {

using nembra::core::testing::Pieces;

// Indexed by the numeric value of an item's kind, so the order here has to follow the enumerators
// of SymbolKind. An enumerator inserted in the middle without its name here would shift the
// printed kinds after it.
constexpr const char* kKindNames[] = {
    "File",     "Module",  "Namespace", "Package", "Class",  "Method",     "Property", "Field",    "Constructor",
    "Enum",     "Interface", "Function", "Variable", "Constant", "String", "Number",   "Boolean",  "Array",
    "Object",   "Key",     "Null",      "EnumMember", "Struct", "Event",  "Operator", "TypeParameter", "Other"};

// 1-based line and byte column of an offset.
std::string point(std::string_view text, uint64_t byte) {
    // Columns count bytes, not characters, and a line break belongs to the line it ends. For
    // "ab\ncd", offset 2 (the break itself) is 1:3 and offset 3 is 2:1. The offset may equal the
    // text's length, which is how an item reaching the end of a text that closes with a line break
    // gets a point such as 14:1.
    uint64_t line = 1, column = 1;
    for (uint64_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// One line per item, two blanks of indent per level: kind, name, span and selection as points.
void dump(std::string_view text, const std::vector<OutlineItem>& items, int depth, std::string& out) {
    // Items are printed in the order they are stored, children right after their parent, and
    // nothing is sorted here. A wrong order among siblings therefore fails a comparison just as a
    // wrong span does.
    for (const OutlineItem& item : items) {
        // The name goes out as it is, without escaping. A name that holds a line break splits its
        // entry over two lines, as the two-line setext heading in the Markdown case does.
        out += std::string(2 * depth, ' ') + kKindNames[static_cast<int>(item.kind)] + " " + item.name + " " +
               point(text, item.start) + "-" + point(text, item.end) + " @" + point(text, item.selection) + "\n";
        dump(text, item.children, depth + 1, out);
    }
}

// Parses and extracts from the same text cut by the same chunk size, while the points are always
// computed on the unbroken text. Output for two chunk sizes can thus be compared directly, and a
// difference can only come from the reading.
std::string outline_of(Language language, std::string_view text, std::size_t chunk = 0) {
    auto tree = new_syntax_tree(language, TextChunks::of(Pieces{text, chunk}));
    // A marker instead of an empty string, because empty is a valid expectation: the git ignore
    // and attributes cases want a tree that yields no items, and a missing tree must not pass for
    // that.
    if (!tree) return "(no tree)";
    std::string out;
    dump(text, extract_outline_items(new_outline_query(language), *tree, TextChunks::of(Pieces{text, chunk})), 0, out);
    return out;
}

// One row of the language table. The same language may have several rows, as Markdown does for its
// two heading styles.
struct LanguageCase {
    Language language;
    const char* source;
    // Written in the format of dump, with a line break after each item; an empty string means that
    // the source parses but has no symbols.
    const char* outline;
};

// A small real source per language and its exact outline tree.
TEST(Outline, EveryLanguageGivesItsTree) {
    // Spans end just past their last byte, and the point after @ is where the name starts. In the
    // Rust case, norm is indented by four bytes and 32 bytes long, so it runs from 3:5 to 3:37,
    // and its name follows "fn " at 3:8. Offsets are sensitive to each byte of a source, so
    // changing a source means working out the points behind the change again.
    const LanguageCase cases[] = {
        {Language::Rust,
         "struct Point { x: i32 }\n"
         "impl Point {\n"
         "    fn norm(&self) -> i32 { self.x }\n"
         "}\n"
         "fn main() {}\n"
         "type Alias = Point;\n"
         "macro_rules! twice { ($e:expr) => { $e * 2 } }\n"
         "trait Shape { fn area(&self) -> f64 { 0.0 } }\n"
         "mod inner { enum Kind { A } }\n",
         "Struct Point 1:1-1:24 @1:8\n"
         "Method norm 3:5-3:37 @3:8\n"
         "Function main 5:1-5:13 @5:4\n"
         "Class Alias 6:1-6:20 @6:6\n"
         "Function twice 7:1-7:47 @7:14\n"
         "Interface Shape 8:1-8:46 @8:7\n"
         "  Method area 8:15-8:44 @8:18\n"
         "Module inner 9:1-9:30 @9:5\n"
         "  Enum Kind 9:13-9:28 @9:18\n"},
        {Language::JavaScript,
         "// Counts.\n"
         "class Counter {\n"
         "  constructor() { this.n = 0; }\n"
         "  inc() { this.n++; }\n"
         "}\n"
         "function helper() { return require('x'); }\n"
         "const arrow = () => 1;\n"
         "obj.handler = function () {};\n"
         "const table = { run: () => 0 };\n"
         "export default LIMIT = 10;\n",
         "Class Counter 2:1-5:2 @2:7\n"
         "  Method inc 4:3-4:22 @4:3\n"
         "Function helper 6:1-6:43 @6:10\n"
         "Function arrow 7:7-7:22 @7:7\n"
         "Function handler 8:1-8:29 @8:5\n"
         "Function run 9:17-9:29 @9:17\n"
         "Constant LIMIT 10:1-10:27 @10:16\n"},
        {Language::TypeScript,
         "interface Shape { area(): number; }\n"
         "abstract class Base { abstract run(): void; }\n"
         "declare function f(x: number): void;\n"
         "module M { function g() {} }\n",
         "Interface Shape 1:1-1:36 @1:11\n"
         "  Method area 1:19-1:33 @1:19\n"
         "Class Base 2:1-2:46 @2:16\n"
         "  Method run 2:23-2:43 @2:32\n"
         "Function f 3:9-3:37 @3:18\n"
         "Module M 4:1-4:29 @4:8\n"
         "  Function g 4:12-4:27 @4:21\n"},
        {Language::Tsx,
         "function App() { return <div className=\"a\" />; }\n"
         "interface Props { title: string; }\n",
         "Function App 1:1-1:49 @1:10\n"
         "Interface Props 2:1-2:35 @2:11\n"},
        {Language::Groovy,
         "pipeline {\n"
         "    agent any\n"
         "    stages {\n"
         "        stage('Build') {\n"
         "            steps { sh 'make' }\n"
         "        }\n"
         "    }\n"
         "}\n"
         "class Tool {\n"
         "    String name;\n"
         "    Tool(String n) { name = n; }\n"
         "    void run() { }\n"
         "}\n"
         "interface Runner { }\n"
         "enum Mode { FAST }\n"
         "def helper() { }\n",
         "Module pipeline 1:1-8:2 @1:1\n"
         "  Module stages 3:5-7:6 @3:5\n"
         "    Function Build 4:9-6:10 @4:15\n"
         "Class Tool 9:1-13:2 @9:7\n"
         "  Field name 10:5-10:17 @10:12\n"
         "  Constructor Tool 11:5-11:33 @11:5\n"
         "  Method run 12:5-12:19 @12:10\n"
         "Interface Runner 14:1-14:21 @14:11\n"
         "Enum Mode 15:1-15:19 @15:6\n"
         "Function helper 16:1-16:17 @16:5\n"},
        {Language::Cpp,
         "struct Point { int x; };\n"
         "class Shape {\n"
         "public:\n"
         "    virtual double area() const;\n"
         "};\n"
         "double Shape::area() const { return 0; }\n"
         "enum Color { Red };\n"
         "typedef int Id;\n"
         "union Bits { int i; } bits;\n"
         "int main() { return 0; }\n",
         "Struct Point 1:1-1:24 @1:8\n"
         "Class Shape 2:1-5:2 @2:7\n"
         "  Function area 4:20-4:32 @4:20\n"
         "Method area 6:8-6:27 @6:15\n"
         "Enum Color 7:1-7:19 @7:6\n"
         "Struct Id 8:1-8:16 @8:13\n"
         "Class Bits 9:1-9:28 @9:7\n"
         "Function main 10:5-10:11 @10:5\n"},
        {Language::WindowsResource,
         "IDD_ABOUT DIALOGEX 0, 0, 100, 50\r\n"
         "BEGIN\r\n"
         "END\r\n"
         "IDI_APP ICON \"app.ico\"\r\n",
         "Constant IDD_ABOUT 1:1-3:4 @1:1\n"
         "Constant IDI_APP 4:1-4:23 @4:1\n"},
        {Language::Markdown,
         "# Title\n"
         "\n"
         "Intro.\n"
         "\n"
         "## Part one\n"
         "\n"
         "Text.\n"
         "\n"
         "Setext\n"
         "heading\n"
         "-------\n"
         "\n"
         "[ref]: https://example.com\n",
         "Module Title 1:1-14:1 @1:3\n"
         "  Module Part one 5:1-14:1 @5:4\n"
         "    Module Setext\n"
         "heading 9:1-12:1 @9:1\n"
         "    Key [ref] 13:1-14:1 @13:1\n"},
        {Language::Markdown, "Title\n=====\n\nText.\n\nNext\n----\n\n# Last\n",
         "Module Title 1:1-9:1 @1:1\n"
         "  Module Next 6:1-8:1 @6:1\n"
         "Module Last 9:1-10:1 @9:3\n"},
        {Language::Toml,
         "title = \"x\"\n"
         "[server]\n"
         "port = 8080\n"
         "\"quoted key\" = 1\n"
         "[[products]]\n"
         "name = \"a\"\n",
         "Key title 1:1-1:12 @1:1\n"
         "Module server 2:1-5:1 @2:2\n"
         "  Key port 3:1-3:12 @3:1\n"
         "  Key quoted key 4:1-4:17 @4:1\n"
         "Class products 5:1-7:1 @5:3\n"
         "  Key name 6:1-6:11 @6:1\n"},
        {Language::Json, "{\"name\": \"x\", \"nested\": {\"a\": 1}, \"\": 2}\n",
         "Key name 1:2-1:13 @1:2\n"
         "Key nested 1:15-1:33 @1:15\n"
         "  Key a 1:26-1:32 @1:26\n"},
        {Language::Yaml,
         "name: app\n"
         "deps:\n"
         "  lib: 1\n"
         "flow: {a: 1}\n",
         "Key name 1:1-1:10 @1:1\n"
         "Key deps 2:1-3:9 @2:1\n"
         "  Key lib 3:3-3:9 @3:3\n"
         "Key flow 4:1-4:13 @4:1\n"
         "  Key a 4:8-4:12 @4:8\n"},
        {Language::Python,
         "LIMIT = 10\n"
         "class Greeter:\n"
         "    def hello(self):\n"
         "        print(\"hi\")\n"
         "def main():\n"
         "    pass\n",
         "Constant LIMIT 1:1-1:11 @1:1\n"
         "Class Greeter 2:1-4:20 @2:7\n"
         "  Function hello 3:5-4:20 @3:9\n"
         "Function main 5:1-6:9 @5:5\n"},
        {Language::Html,
         "<html lang=\"en\"><body><br/><script>x()</script><style>p{}</style></body></html>\n",
         "Module html 1:1-1:80 @1:2\n"
         "  Property lang 1:7-1:16 @1:7\n"
         "  Module body 1:17-1:73 @1:18\n"
         "    Module br 1:23-1:28 @1:24\n"
         "    Module script 1:28-1:48 @1:29\n"
         "    Module style 1:48-1:66 @1:49\n"},
        {Language::Xml, "<root><item id=\"1\"/><name>x</name></root>\n",
         "Module root 1:1-1:42 @1:2\n"
         "  Module item 1:7-1:21 @1:8\n"
         "  Module name 1:21-1:35 @1:22\n"},
        {Language::Ini, "[core]\neditor = vim\n[user]\nname = me\n",
         "Module core 1:1-3:1 @1:2\n"
         "  Key editor 2:1-2:13 @2:1\n"
         "Module user 3:1-5:1 @3:2\n"
         "  Key name 4:1-4:10 @4:1\n"},
        {Language::Powershell,
         "function Get-Thing { begin { } }\n"
         "class Car {\n"
         "    [string]$Make\n"
         "    [void] Drive() { }\n"
         "}\n"
         "enum Color { Red }\n"
         "data Msgs { 'hi' }\n",
         "Function Get-Thing 1:1-1:33 @1:10\n"
         "  Module begin 1:22-1:31 @1:22\n"
         "Class Car 2:1-5:2 @2:7\n"
         "  Property $Make 3:5-3:18 @3:13\n"
         "  Method Drive 4:5-4:23 @4:12\n"
         "Enum Color 6:1-6:19 @6:6\n"
         "  EnumMember Red 6:14-6:17 @6:14\n"
         "Module Msgs 7:1-7:19 @7:6\n"},
        {Language::Bash,
         "greet() { echo hi; }\n"
         "NAME=world\n"
         "declare -r MAX=3\n"
         "export PATH\n"
         "arr[0]=x\n",
         "Function greet 1:1-1:21 @1:1\n"
         "Variable NAME 2:1-2:11 @2:1\n"
         "Variable MAX 3:1-3:17 @3:12\n"
         "  Variable MAX 3:12-3:17 @3:12\n"
         "Variable PATH 4:1-4:12 @4:8\n"
         "Variable arr[0] 5:1-5:9 @5:1\n"},
        {Language::Env, "API_KEY=abc\nDEBUG=1\n",
         "Variable API_KEY 1:1-1:12 @1:1\n"
         "Variable DEBUG 2:1-2:8 @2:1\n"},
        {Language::Cmake,
         "function(add_lib name)\n"
         "endfunction()\n"
         "macro(setup)\n"
         "endmacro()\n"
         "block()\n"
         "endblock()\n",
         "Function add_lib 1:1-2:14 @1:10\n"
         "Function setup 3:1-4:11 @3:7\n"
         "Module block 5:1-6:11 @5:1\n"},
        {Language::Css,
         ".btn { color: red; }\n"
         "#main, div { margin: 0; }\n"
         "@keyframes spin { from { opacity: 0; } }\n"
         "@namespace svg url(x);\n",
         "Class .btn 1:1-1:21 @1:1\n"
         "  Property color 1:8-1:19 @1:8\n"
         "Class #main, div 2:1-2:26 @2:1\n"
         "  Property margin 2:14-2:24 @2:14\n"
         "Constant spin 3:1-3:41 @3:12\n"
         "  Property opacity 3:26-3:37 @3:26\n"
         "Module svg 4:1-4:23 @4:12\n"},
        {Language::Scss,
         "$primary: blue;\n"
         "@mixin center { display: flex; }\n"
         "@function double($n) { @return $n * 2; }\n"
         ".card { color: $primary; }\n",
         "Variable $primary 1:1-1:16 @1:1\n"
         "Function center 2:1-2:33 @2:8\n"
         "  Property display 2:17-2:31 @2:17\n"
         "Function double 3:1-3:41 @3:11\n"
         "Class .card 4:1-4:27 @4:1\n"
         "  Property color 4:9-4:25 @4:9\n"},
        {Language::Http,
         "GET https://example.com/a\n"
         "\n"
         "###\n"
         "POST https://example.com/b\n"
         "Content-Type: text/plain\n"
         "\n"
         "body\n",
         "Function GET 1:1-3:1 @1:1\n"
         "Function POST 4:1-8:1 @4:1\n"},
        {Language::GitIgnore, "*.o\nbuild/\n", ""},
        {Language::GitAttributes, "*.txt text\n", ""},
    };
    // The checks do not stop the loop, so one run reports each language whose outline differs.
    for (const auto& c : cases) {
        // Adds the source to a failure message, which would otherwise not tell which row of the
        // table it came from.
        SCOPED_TRACE(c.source);
        EXPECT_EQ(outline_of(c.language, c.source), c.outline);
        // Five bytes is shorter than many of the names, so names and keywords are split across
        // chunks. The outline must not depend on where the text happens to be cut.
        EXPECT_EQ(outline_of(c.language, c.source, 5), c.outline) << "read in 5-byte chunks";
    }
}

// Runs a query written by the test in place of the built-in one, always over JSON, so that a test
// decides which patterns match the same node and in which order they are listed.
std::string outline_with(std::string_view query_text, std::string_view json) {
    // The query text has to fit the JSON grammar: compile_query ends the process when it does not,
    // so a typo in a test's query shows as an abort and not as a failed comparison.
    const OutlineQuery query{Language::Json,
                             compile_query(grammar_for(Language::Json), query_text, "test query compiles")};
    auto tree = new_syntax_tree(Language::Json, TextChunks(json));
    std::string out;
    dump(json, extract_outline_items(query, *tree, TextChunks(json)), 0, out);
    return out;
}

// Two matches of one symbol merge into the kind of higher priority whichever comes first; equal
// spans with different names stand side by side, and what both contain goes under the later.
TEST(Outline, MergeKeepsTheStrongerKindAndEqualSpansStandBeside) {
    // Both patterns match the same pair and capture the same key, so each of these queries finds
    // one symbol twice. Swapping the patterns swaps the order of the matches, which shows that the
    // kind is chosen by priority and not by position.
    const char* const function_then_method =
        "(pair key: (_) @name) @definition.function (pair key: (_) @name) @definition.method";
    const char* const method_then_function =
        "(pair key: (_) @name) @definition.method (pair key: (_) @name) @definition.function";
    // The suffix "thing" stands for a definition name without a stronger kind of its own; the key
    // match comes second here and still decides the result.
    const char* const other_then_key = "(pair key: (_) @name) @definition.thing (pair key: (_) @name) @definition.key";
    EXPECT_EQ(outline_with(function_then_method, "{\"a\": 1}"), "Method a 1:2-1:8 @1:2\n");
    EXPECT_EQ(outline_with(method_then_function, "{\"a\": 1}"), "Method a 1:2-1:8 @1:2\n");
    EXPECT_EQ(outline_with(other_then_key, "{\"a\": 1}"), "Key a 1:2-1:8 @1:2\n");
    // Both patterns match both pairs, which makes four items. The outer pair spans bytes 1 to 14
    // and is named once by its key at 1:2 and once by its value at 1:7; the names differ, so the
    // two do not merge. The inner pair lies within both, and its two items go under the second.
    EXPECT_EQ(outline_with("(pair key: (_) @name) @definition.key (pair value: (_) @name) @definition.key",
                           "{\"a\": {\"b\": 1}}"),
              "Key a 1:2-1:15 @1:2\n"
              "Key {\"b\": 1} 1:2-1:15 @1:7\n"
              "  Key b 1:8-1:14 @1:8\n"
              "  Key 1 1:8-1:14 @1:13\n");
}

// Trimming comes before the removal of one pair of matching quotes; what is left empty is no
// symbol.
TEST(Outline, NameTextRules) {
    struct Case {
        const char* json;
        const char* outline;
    };
    // In the first row only the outer double quotes go and the single ones stay, since one pair is
    // removed and no more. In the second the blanks are inside the quotes when trimming happens,
    // so they survive. In the third the empty key gives no item, while a lone ' is kept because
    // one quote character is not a pair.
    const Case cases[] = {
        {"{\"'q'\": 1}", "Key 'q' 1:2-1:10 @1:2\n"},
        {"{\" padded \": 1}", "Key  padded  1:2-1:15 @1:2\n"},
        {"{\"\": 1, \"'\": 2}", "Key ' 1:9-1:15 @1:9\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(outline_of(Language::Json, c.json), c.outline) << c.json;
}

// Input nested far deeper than any real code keeps every item, flattened at the depth limit; a
// huge name is cut at a character boundary.
TEST(Outline, DeepNestingAndLongNamesStayBounded) {
    std::string deep;
    // Each round opens one object with one key, and the 300 braces added afterwards close them, so
    // the text is valid JSON with exactly 300 pairs, each nested in the one before.
    for (int i = 0; i < 300; ++i) deep += "{\"k\": ";
    deep += "1" + std::string(300, '}');
    auto tree = new_syntax_tree(Language::Json, TextChunks(deep));
    auto items = extract_outline_items(new_outline_query(Language::Json), *tree, TextChunks(deep));
    std::size_t count = 0, depth = 0;
    // Follows only the last item of each level downwards while adding up the level sizes. The
    // count reaches 300 only if no item off that chain has children, so the two checks together
    // show that nothing was dropped and that the surplus sits on the levels of that chain. The
    // span points into items, which must stay unchanged during the walk.
    for (std::span<const OutlineItem> level = items; !level.empty(); ++depth) {
        count += level.size();
        level = level.back().children;
    }
    EXPECT_EQ(depth, kMaxOutlineDepth);
    EXPECT_EQ(count, 300u);

    // Each character takes two bytes, so the key is 4000 bytes long and a cut at an arbitrary byte
    // could leave half a character.
    std::string key;
    for (int i = 0; i < 2000; ++i) key += "\xC3\xA9";  // é
    const std::string json = "{\"" + key + "\": 1}";
    tree = new_syntax_tree(Language::Json, TextChunks(json));
    // The characters start at even offsets, after the brace and the quote, so the first 7-byte
    // chunk ends between the two bytes of one. The cut has to land on a character boundary even
    // when the name arrives in such pieces.
    items = extract_outline_items(new_outline_query(Language::Json), *tree, TextChunks::of(Pieces{json, 7}));
    ASSERT_EQ(items.size(), 1u);
    // The opening quote plus 511 characters makes 1 + 1022 = 1023 bytes, and one more character
    // would end at 1025. The closing quote lies beyond the cut, so no matching pair is left to
    // remove and the opening quote remains part of the name.
    EXPECT_EQ(items[0].name, "\"" + key.substr(0, 1022));  // the quote and 511 whole characters
}

// A built-in query that does not fit its grammar is a broken invariant, named by its sentence.
TEST(Outline, QueryThatDoesNotFitItsGrammarAborts) {
    // The death test runs the call in a child process, so the abort does not end the test program.
    // The pattern is matched against what the child writes to standard error, which has to hold
    // the sentence passed in, followed by the error.
    EXPECT_DEATH(compile_query(grammar_for(Language::Json), "(no_such_node) @name",
                               "bundled outline query matches its own grammar"),
                 "bundled outline query matches its own grammar: error");
}

TEST(Outline, BufferOutlineNeedsItsLanguageAndATree) {
    Buffer buffer("{\"a\": 1}\n");
    const OutlineQuery json = new_outline_query(Language::Json);
    // Asked before a language is set: the result is absent, which is different from an empty list
    // of items.
    EXPECT_EQ(buffer_outline_items(buffer, json), std::nullopt);  // plain text
    buffer.set_buffer_language(Language::Json);
    ASSERT_TRUE(buffer_outline_items(buffer, json));
    EXPECT_EQ(buffer_outline_items(buffer, json)->size(), 1u);
    // The buffer still has its JSON tree here. A query made for another language is refused, since
    // its node types and captures belong to a different grammar.
    EXPECT_EQ(buffer_outline_items(buffer, new_outline_query(Language::Yaml)), std::nullopt);
}

// Builds an item for the path tests, which look at spans and names. The kind keeps its default,
// and the selection is the start because these searches are compared by containment alone.
OutlineItem item(std::string name, uint64_t start, uint64_t end, std::vector<OutlineItem> children = {}) {
    OutlineItem i;
    i.name = std::move(name);
    i.start = i.selection = start;
    i.end = end;
    i.children = std::move(children);
    return i;
}

// Only the first containing item of each level is followed; the end is exclusive.
TEST(Outline, PathToOffsetAndBack) {
    // The top items overlap between 5 and 10 on purpose, so that offsets there have two candidates
    // and the first one has to win.
    const std::vector<OutlineItem> items{
        item("a", 0, 10, {item("a0", 2, 4), item("a1", 5, 9, {item("a10", 6, 8)})}),
        item("b", 5, 20, {item("b0", 12, 14)}),
    };
    struct Case {
        uint64_t offset;
        std::optional<OutlinePath> path;
    };
    // Offset 7 lies in both a and b; a comes first, then a1 (5 to 9) and a10 (6 to 8) contain it,
    // giving {0, 1, 0}. Offset 9 is just past a1, so the path stops at a. Offset 10 is past a and
    // falls to b, and 20 is past everything, which gives no path.
    const Case cases[] = {
        {0, OutlinePath{0}},       {3, OutlinePath{0, 0}}, {4, OutlinePath{0}},    {7, OutlinePath{0, 1, 0}},
        {9, OutlinePath{0}},       {10, OutlinePath{1}},   {13, OutlinePath{1, 0}}, {20, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outline_path_to_offset(items, c.offset), c.path) << c.offset;
    }
    EXPECT_EQ(outline_item_at_path(items, OutlinePath{0, 1, 0})->name, "a10");
    // Item a has children 0 and 1, so index 2 is one past the last. A path that does not fit the
    // items, or an empty one, gives null and not the nearest item.
    EXPECT_EQ(outline_item_at_path(items, OutlinePath{0, 2}), nullptr);
    EXPECT_EQ(outline_item_at_path(items, OutlinePath{}), nullptr);
}

// The search by halves of ordered levels gives at every offset the path the item-by-item search
// gives; a list whose starts or ends go back at any level is not taken for ordered.
TEST(Outline, OrderedLevelsFindThePathItemByItemFinds) {
    struct Case {
        const char* name;
        std::vector<OutlineItem> items;
        bool ordered;
    };
    // Ordered means that from one item to the next neither the start nor the end goes back; equal
    // values are allowed, and so are overlaps. With ends in order, the first item ending after an
    // offset is the only one to try: if it starts later than the offset, so do those behind it. An
    // item reaching past its successor, such as 0 to 20 before 5 to 10, breaks that reasoning and
    // must be reported as unordered.
    const Case cases[] = {
        {"disjoint", {item("a", 0, 4), item("b", 4, 9), item("c", 12, 15), item("d", 15, 16)}, true},
        {"nested",
         {item("a", 0, 30, {item("a0", 2, 8, {item("a00", 3, 5), item("a01", 5, 7)}), item("a1", 10, 20)}),
          item("b", 30, 40, {item("b0", 31, 32), item("b1", 35, 39)})},
         true},
        {"overlapping", {item("a", 0, 10), item("b", 5, 20), item("c", 8, 25), item("d", 30, 31)}, true},
        {"same starts and empty items",
         {item("a", 2, 2), item("b", 2, 6), item("c", 2, 6), item("d", 6, 6), item("e", 6, 9)},
         true},
        {"unsorted starts", {item("b", 10, 20), item("a", 0, 5), item("c", 22, 30)}, false},
        {"end before the one before", {item("a", 0, 20), item("b", 5, 10), item("c", 21, 22)}, false},
        {"unsorted deeper", {item("a", 0, 20, {item("a1", 10, 15), item("a0", 2, 6)}), item("b", 20, 25)}, false},
        {"empty", {}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outline_levels_ordered(c.items), c.ordered) << c.name;
        // The search by halves relies on the order, so its result is compared only for lists that
        // have it.
        if (!c.ordered) continue;
        // The largest end in the ordered lists is 40, so going to 42 also covers offsets behind
        // the last item, and the gaps between items are crossed on the way.
        for (uint64_t offset = 0; offset <= 42; ++offset)
            EXPECT_EQ(outline_path_to_offset(c.items, offset, true), outline_path_to_offset(c.items, offset))
                << c.name << " at " << offset;
    }
}

// The outline of a buffer whose tree follows random edits (reparsed after each) is that of the
// same text parsed from scratch: headings of both kinds at every level (sections nesting and
// re-nesting), headings and link definitions inside quotes and lists, tables and fences that
// swallow what follows.
// Every item's (start, end, selection), in order, flattened.
void spans(const std::vector<OutlineItem>& items, std::vector<std::array<uint64_t, 3>>& out) {
    // Parents come before their children. The result is not sorted, so a caller that compares it
    // with another list has to bring both into the same order first.
    for (const OutlineItem& item : items) {
        out.push_back({item.start, item.end, item.selection});
        spans(item.children, out);
    }
}

// The same from the query run over the whole tree, each match once, the blank names left out.
std::vector<std::array<uint64_t, 3>> whole_tree_matches(const OutlineQuery& query, const TSTree* tree,
                                                        std::string_view text) {
    // Goes around the extraction code and uses the tree-sitter cursor directly, so that a mistake
    // in how the extraction walks or limits the tree cannot hide in both sides of the comparison.
    const auto& names = query.query.capture_names();
    TSQueryCursor* cursor = ts_query_cursor_new();
    ts_query_cursor_exec(cursor, query.query.query(), ts_tree_root_node(tree));
    std::vector<std::array<uint64_t, 3>> out;
    TSQueryMatch m;
    while (ts_query_cursor_next_match(cursor, &m)) {
        // The first capture of each sort counts within a match. Both are read below without a
        // check, so each pattern of the query passed in has to capture a definition and a name.
        std::optional<TSNode> definition, name;
        for (uint16_t i = 0; i < m.capture_count; ++i) {
            if (!definition && names[m.captures[i].index].starts_with("definition.")) definition = m.captures[i].node;
            if (!name && names[m.captures[i].index] == "name") name = m.captures[i].node;
        }
        const uint32_t a = ts_node_start_byte(*name), b = ts_node_end_byte(*name);
        // The extraction makes no item from a name that is blank after trimming, so such matches
        // are left out here too; otherwise an empty heading would look like a missing item.
        if (text.substr(a, b - a).find_first_not_of(" \t\n") == std::string_view::npos) continue;
        out.push_back({ts_node_start_byte(*definition), ts_node_end_byte(*definition), a});
    }
    ts_query_cursor_delete(cursor);
    // Sorts by start, then longer spans first, then by name position, so a section comes before a
    // heading or subsection that starts at the same byte. The test sorts its own list by the same
    // rule, and the two have to stay alike.
    std::ranges::sort(out, [](const auto& x, const auto& y) {
        return x[0] != y[0] ? x[0] < y[0] : x[1] != y[1] ? x[1] > y[1] : x[2] < y[2];
    });
    // Removes neighbours only, which is why the sort has to come first. Two patterns that match
    // one symbol give the same three numbers and count once, as they do after merging in the
    // outline.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

TEST(Outline, MarkdownOutlineAfterEditsIsThatOfAFreshParse) {
    std::string text = "# Top\n\nIntro [x]: not a definition\n\n[ref]: /u \"t\"\n\nSetext\n======\n\n";
    for (int i = 0; i < 6; ++i)
        text += "## Part " + std::to_string(i) + "\n\nSome *text* `c`.\n> # Quoted\n> [q]: /q\n\n- ### In list\n- [ ] task\n\n"
                "| a | b |\n|---|---|\n| 1 | 2 |\n\nUnder\n-----\n\n### Deep\n\n";
    // Pieces that change the structure around them: markers that make or deepen a heading,
    // underlines that turn the paragraph above into one, quote and list prefixes, and an opening
    // fence that can take in the text after it.
    const std::vector<std::string> pieces = {"# ", "## ", "#### ", "\n", "\n\n", "Title\n===\n", "Sub\n---\n", "> ",
                                             "- ", "[a]: /u\n", "```\n", "x", "| a |\n|---|\n", "    ", "<div>\n"};
    Buffer buffer(text);
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::Markdown);
    const OutlineQuery query = new_outline_query(Language::Markdown);
    // A fixed seed gives the same edits on each run, so the step number in a failure message is
    // enough to reach the same text again.
    std::mt19937 rng(2026);
    for (int step = 0; step < 200; ++step) {
        // The extra 1 lets an edit happen at the very end of the text. The starting text and the
        // pieces are plain ASCII, so any byte offset is a character boundary; a piece with longer
        // characters would need its offsets adjusted.
        const uint64_t a = rng() % (buffer.len_bytes() + 1);
        // About a quarter of the steps erase 0 to 7 bytes, cut off at the end of the text: at 98
        // of 100 bytes, a draw of 5 erases 2. The other steps insert a piece.
        if (rng() % 4 == 0) buffer.replace_text_range(ByteOffset{a}, ByteOffset{std::min(buffer.len_bytes(), a + rng() % 8)}, "");
        else buffer.replace_text_range(ByteOffset{a}, ByteOffset{a}, pieces[rng() % pieces.size()]);
        // The outline is read from the buffer's tree, so the parse of this edit has to be complete
        // before the comparison with the current text.
        buffer.finish_syntax();
        const std::string now = buffer.text_range(ByteOffset{0}, buffer.end_byte());
        std::string incremental;
        dump(now, *buffer_outline_items(buffer, query), 0, incremental);
        // Stops at the first difference, because later steps build on the same buffer and would
        // only repeat it.
        ASSERT_EQ(incremental, outline_of(Language::Markdown, now)) << "step " << step << " text:\n" << now;
        // The outline finds what the query finds anywhere in the tree.
        std::vector<std::array<uint64_t, 3>> found;
        // The comparison above uses the same extraction on both sides and would miss an item that
        // both leave out. This one checks against the bare query. The found list keeps its
        // duplicates, so an item listed twice fails as well.
        spans(*buffer_outline_items(buffer, query), found);
        std::ranges::sort(found, [](const auto& x, const auto& y) {
            return x[0] != y[0] ? x[0] < y[0] : x[1] != y[1] ? x[1] > y[1] : x[2] < y[2];
        });
        ASSERT_EQ(found, whole_tree_matches(query, buffer.syntax()->main_tree(), now)) << "step " << step << " text:\n" << now;
    }
}

}  // namespace
}  // namespace nembra::core
