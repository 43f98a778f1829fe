/*
 * Checks that grammars can be looked up and used with the linked tree-sitter library. One test
 * fetches grammars by name and parses a short sample with each, which exercises the tables and not
 * just the lookup. The other goes through the `Language` values and compares the returned pointers
 * with those found by name.
 */
#include <gtest/gtest.h>
#include <tree_sitter/api.h>

#include <memory>
#include <string>

#include "core/src/grammars.hpp"

namespace nembra::core {
namespace {

// Tree-sitter reports an error on a node when its subtree holds one, so asking the root covers the
// whole sample.
bool has_error(TSNode node) { return ts_node_has_error(node); }

// Every grammar loads on the vendored core and parses a small sample cleanly.
TEST(Grammars, EveryGrammarLoadsAndParsesASample) {
    struct Case {
        const char* name;
        std::string sample;
    };
    // The names are the exact lookup keys of grammar_by_name(). Samples must be valid in their
    // language, since one recovered syntax error is enough to fail.
    const Case cases[] = {
        {"rust", "fn main() { let x: u32 = 1; println!(\"{x}\"); }\n"},
        {"typescript", "const x: number = 1;\ninterface A { b: string }\n"},
        {"tsx", "const e = <div className=\"a\">{x}</div>;\n"},
        {"javascript", "function f(a) { return a?.b ?? 2; }\n"},
        {"groovy", "def x = 1\nprintln x\n"},
        {"cpp", "#include <vector>\nint main() { std::vector<int> v{1}; return v[0]; }\n"},
        {"markdown", "# Title\n\nSome *text*.\n\n- item\n"},
        {"markdown_inline", "Some *text* and `code`."},
        {"toml", "[table]\nkey = \"value\"\nn = 1\n"},
        {"json", "{\"a\": [1, 2.5, true, null]}\n"},
        {"yaml", "a: 1\nb:\n  - c\n  - d\n"},
        {"python", "def f(x):\n    return x + 1\n"},
        {"html", "<!DOCTYPE html><p class=\"a\">Hi</p>\n"},
        {"xml", "<?xml version=\"1.0\"?>\n<a b=\"c\"><d/></a>\n"},
        {"powershell", "$x = Get-Item .\nWrite-Host $x\n"},
        {"bash", "for f in *.txt; do echo \"$f\"; done\n"},
        {"css", "a > b { color: red; }\n"},
        {"scss", "$c: red;\n.a { .b { color: $c; } }\n"},
        {"gitattributes", "*.txt text eol=lf\n"},
        {"ini", "[core]\nkey = a=b;c\n"},
        {"gitignore", "# out\n/build/\n!*.[oa]\n"},
        {"cmake", "if(A)\n  set(X [==[b]==] \"${Y}\" $<CONFIG:Debug>)\nendif()\n"},
        {"windows_resource", "#include \"resource.h\"\nIDD_A DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", -1, 1, 1, 5, 5\nEND\n"},
        {"http", "GET https://example.com/{{id}} HTTP/1.1\nAccept: */*\n\nbody\n"},
    };
    for (const auto& c : cases) {
        // Adds the grammar's name to failures in this round. The ASSERT lines leave the whole
        // test, so the samples after a failed one are not run.
        SCOPED_TRACE(c.name);
        const TSLanguage* lang = grammar_by_name(c.name);
        ASSERT_NE(lang, nullptr);
        // The library accepts a range of ABI versions. Checking it first gives a failure with the
        // numbers, where ts_parser_set_language() below would only return false.
        uint32_t abi = ts_language_abi_version(lang);
        EXPECT_GE(abi, TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION);
        EXPECT_LE(abi, TREE_SITTER_LANGUAGE_VERSION);
        std::unique_ptr<TSParser, decltype(&ts_parser_delete)> parser(ts_parser_new(), ts_parser_delete);
        ASSERT_TRUE(ts_parser_set_language(parser.get(), lang));
        // The null argument means there is no earlier tree to reuse. The length is passed in
        // bytes, and the deleter frees the tree at the end of each round.
        std::unique_ptr<TSTree, decltype(&ts_tree_delete)> tree(
            ts_parser_parse_string(parser.get(), nullptr, c.sample.data(),
                                   static_cast<uint32_t>(c.sample.size())),
            ts_tree_delete);
        ASSERT_NE(tree, nullptr);
        EXPECT_FALSE(has_error(ts_tree_root_node(tree.get())));
    }
}

TEST(Grammars, LanguagesMapToTheirGrammars) {
    // Each byte from 0 up to kLanguageCount must give a language with a grammar. PlainText is
    // expected to have none, so it cannot be among the values this loop gets.
    for (int b = 0; b < kLanguageCount; ++b)
        EXPECT_NE(grammar_for(language_from_byte(static_cast<uint8_t>(b))), nullptr) << "language " << b;
    EXPECT_EQ(grammar_for(Language::Cmake), grammar_by_name("cmake"));
    EXPECT_EQ(grammar_for(Language::WindowsResource), grammar_by_name("windows_resource"));
    // Env has no grammar of its own and shares the one for Bash, so the pointers must be equal.
    EXPECT_EQ(grammar_for(Language::Env), grammar_for(Language::Bash));
    EXPECT_EQ(grammar_for(Language::Markdown), grammar_by_name("markdown"));
    EXPECT_NE(markdown_inline_grammar(), nullptr);
    EXPECT_EQ(grammar_for(Language::PlainText), nullptr);
    // An unknown name gives null, so callers have to check the result before they use it.
    EXPECT_EQ(grammar_by_name("cobol"), nullptr);
}

}  // namespace
}  // namespace nembra::core
