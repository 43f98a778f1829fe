/*
 * Exercises syntax highlighting from the query text up to finished spans. Most tests go through
 * spans_of, which parses a source and asks a per-language Highlighter for spans, and then compare
 * the rendered result or check that the spans are sorted and disjoint. The predicate and sweep
 * tests work one level lower, on raw capture hits, and the query compile test checks which pattern
 * shapes a grammar accepts. The last test ties the levels together by requiring that highlighting
 * part of a text gives the same names as highlighting all of it.
 */
#include "core/tests/text_pieces.hpp"
#include "core/src/highlight.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "core/src/grammars.hpp"

namespace nembra::core {
namespace {

using nembra::core::testing::Pieces;

// Splits at any run of whitespace, so doubled or leading spaces in the tables below yield no empty
// names, and an empty text gives an empty vector.
std::vector<std::string> words(std::string_view s) {
    std::istringstream in{std::string(s)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Both lists also serve as prefixes: TypeScript and Tsx append their names to the first, Scss to
// the second. That works because the comparison is ordered and a query numbers its captures by
// first appearance, so the added names have to come after the complete base list. Adjacent
// literals are joined as they stand: without the space at the end of a line, two names would fuse
// into one.
const char* const kJsNames =
    "variable property function function.method constructor constant variable.builtin "
    "function.builtin constant.builtin comment string string.special number "
    "punctuation.delimiter operator punctuation.bracket punctuation.special embedded keyword";
const char* const kCssNames =
    "comment tag operator string variable property attribute function keyword string.special "
    "number type punctuation.delimiter punctuation.bracket";

// The names sit in one space-separated string whose order is part of the expectation. It is an
// owning string since some entries are put together at run time, which a plain pointer could not
// hold.
struct NamesCase {
    Language lang;
    std::string names;
};

// Each query compiles for its grammar and uses exactly the capture names of the vocabulary,
// in capture-index order.
TEST(Highlight, CaptureVocabularyOfEveryQuery) {
    // Markdown's list for block structure is built in three steps, because the heading names
    // repeat for six levels. The order of the steps is the expected index order.
    std::string md_block = "text.title punctuation.special text.literal punctuation.delimiter none "
                           "text.uri text.reference string.escape";
    // Adds twelve names, the marker before its heading at each level: markup.heading.marker.1,
    // markup.heading.1, markup.heading.marker.2 and so on to level 6. Each piece starts with a
    // space to keep it apart from what is already there.
    for (int i = 1; i <= 6; ++i)
        md_block += " markup.heading.marker." + std::to_string(i) + " markup.heading." +
                    std::to_string(i);
    md_block += " markup.raw.block markup.raw.delimiter markup.link.url markup.link.label "
                "markup.link.title markup.list.marker markup.list.checked markup.list.unchecked "
                "markup.quote markup.rule markup.table.delimiter";
    // An order change in a query shows up here even if no name is added or lost, so moving a
    // pattern that introduces a capture means moving its name in this table too.
    const NamesCase cases[] = {
        {Language::Rust,
         "type type.builtin property constant constructor function function.method function.macro "
         "comment comment.documentation punctuation.bracket punctuation.delimiter "
         "variable.parameter label keyword variable.builtin string constant.builtin escape "
         "attribute operator"},
        {Language::JavaScript, kJsNames},
        {Language::WindowsResource,
         "comment keyword.directive type keyword string string.escape number variable constant "
         "operator punctuation.delimiter"},
        {Language::TypeScript, std::string(kJsNames) + " type type.builtin variable.parameter"},
        {Language::Tsx, std::string(kJsNames) + " type type.builtin variable.parameter"},
        {Language::Groovy,
         "comment comment.documentation number string boolean constant.builtin "
         "punctuation.special variable operator keyword.operator keyword.control keyword "
         "keyword.modifier keyword.directive property function type.definition constant "
         "constructor variable.parameter label function.call type type.builtin attribute"},
        {Language::Cpp,
         "variable constant keyword operator delimiter string number property label type "
         "function function.special comment variable.builtin"},
        {Language::Markdown, md_block},
        {Language::Toml,
         "type string property boolean comment number string.special punctuation.delimiter "
         "operator punctuation.bracket"},
        {Language::Json, "string.special.key string number constant.builtin escape comment"},
        {Language::Yaml,
         "boolean constant.builtin string number comment label type attribute property "
         "punctuation.delimiter punctuation.bracket punctuation.special"},
        {Language::Python,
         "variable constructor constant function function.method function.builtin property type "
         "constant.builtin number comment string escape punctuation.special embedded operator "
         "keyword"},
        {Language::Html, "tag tag.error constant attribute string comment punctuation.bracket"},
        {Language::Xml,
         "keyword property string.special number boolean embedded tag type.builtin "
         "string.special.symbol operator constant string label attribute constant.builtin "
         "markup.link type punctuation.delimiter punctuation.bracket markup markup.heading "
         "markup.raw comment error"},
        {Language::Ini, "type comment spell punctuation.bracket operator property"},
        {Language::Powershell,
         "keyword operator delimiter string number function property type variable comment "
         "array assignvalue"},
        {Language::Bash, "string function property keyword comment number embedded operator constant"},
        {Language::Env, "property string comment embedded keyword operator"},
        {Language::Css, kCssNames},
        {Language::Scss, std::string(kCssNames) +
                             " keyword.function keyword.return keyword.import keyword.repeat "
                             "variable.parameter"},
        {Language::Cmake,
         "constant string none variable comment function module punctuation.special "
         "punctuation.bracket keyword.function keyword.conditional keyword.repeat keyword.return "
         "variable.parameter function.macro function.builtin boolean keyword.operator _function "
         "_cache keyword.modifier _type type _transform _action _selector string.escape "
         "keyword.directive"},
        {Language::Http,
         "function.method constant variable operator keyword string.special.url number string "
         "punctuation.bracket punctuation.delimiter string.special.path comment"},
        {Language::GitIgnore,
         "comment string.special.path punctuation.delimiter character.special string.escape "
         "punctuation.special operator punctuation.bracket constant constant.builtin"},
        {Language::GitAttributes,
         "punctuation.delimiter punctuation.special string.special punctuation.bracket "
         "string.regexp operator constant escape variable.parameter variable.builtin boolean "
         "string keyword property error comment"},
    };
    for (const NamesCase& c : cases) {
        // Skipping comes before the configuration is requested, so the assertion below applies
        // just to languages whose grammar exists.
        if (!grammar_for(c.lang)) continue;  // grammar not in the library yet
        auto cfg = highlight_config_for_language(c.lang);
        ASSERT_TRUE(cfg) << int(c.lang);
        // Copied into a vector of strings so that the comparison is element by element and a
        // failure prints both lists. A missing, extra or swapped name fails.
        std::vector<std::string> got(cfg->main.capture_names().begin(),
                                     cfg->main.capture_names().end());
        EXPECT_EQ(got, words(c.names)) << "language " << int(c.lang);
        // Markdown alone has a second query, for the inline content of its blocks; a configuration
        // for another language must leave that part empty.
        EXPECT_EQ(cfg->inline_part.has_value(), c.lang == Language::Markdown);
    }
    // The loop compares the main query's names only, so the inline query gets its own ordered list
    // here.
    auto md = highlight_config_for_language(Language::Markdown);
    std::vector<std::string> got(md->inline_part->capture_names().begin(),
                                 md->inline_part->capture_names().end());
    EXPECT_EQ(got, words("text.literal punctuation.delimiter text.emphasis text.strong text.uri "
                         "text.reference string.escape markup.italic markup.bold "
                         "markup.strikethrough markup.raw.inline markup.punctuation "
                         "markup.raw.delimiter markup.link.url markup.link.text "
                         "markup.link.title markup.image"));
}

// These checks look at query text, not at compiled queries: a find result of npos means the
// fragment is absent.
TEST(Highlight, JoinsAndRewrites) {
    EXPECT_EQ(highlight_query_text(Language::TypeScript), highlight_query_text(Language::Tsx));
    EXPECT_EQ(highlight_query_text(Language::Http).find("@spell"), std::string::npos);
    // In a Lua pattern %u is the class of uppercase letters, whereas a regular expression reads it
    // as a percent sign and a u. The predicate's name and its pattern therefore have to be
    // rewritten together.
    for (const char* gone : {"#lua-match?", "%u", "@spell", "@nospell"})
        EXPECT_EQ(highlight_query_text(Language::Cmake).find(gone), std::string::npos) << gone;
    EXPECT_EQ(highlight_query_text(Language::Scss).find("@spell"), std::string::npos);
    // Ini keeps this capture, which is why the vocabulary above lists spell and the Ini fixture
    // below expects a span of that name.
    EXPECT_NE(highlight_query_text(Language::Ini).find("@spell"), std::string::npos);
    EXPECT_NE(highlight_query_text(Language::Env), highlight_query_text(Language::Bash));
    // Resource scripts' query text keeps CR LF line breaks, and no bare LF.
    const std::string rc = highlight_query_text(Language::WindowsResource);
    // The ending pins the last line break, and the equal counts fail as soon as one CR is dropped
    // or one bare LF is added elsewhere.
    EXPECT_TRUE(rc.ends_with("\r\n"));
    EXPECT_EQ(std::count(rc.begin(), rc.end(), '\n'), std::count(rc.begin(), rc.end(), '\r'));
    // Plain text has no configuration, and a highlighter built without one must yield nothing even
    // when it is handed a tree with real nodes, here a JSON array over bytes 0 to 3.
    EXPECT_FALSE(highlight_config_for_language(Language::PlainText));
    Highlighter plain(std::nullopt);
    auto tree = new_syntax_tree(Language::Json, TextChunks("[1]"));
    EXPECT_TRUE(plain.spans(*tree, TextChunks("[1]"), 0, 3).empty());
}

// Writes each span as name, colon, source text and a space, so expected strings end in a space and
// contain any line break the span covers. Bytes without a capture leave no trace: for "let x = 1;"
// the x is simply absent from the result.
std::string render(const std::vector<HighlightSpan>& spans, std::string_view text) {
    std::string out;
    for (const auto& s : spans)
        out += std::string(s.capture) + ":" + std::string(text.substr(s.start, s.end - s.start)) + " ";
    return out;
}

// The whole text is always parsed; a and b narrow only the range that is highlighted. The default
// b is clamped to the text size, so leaving it out means up to the end.
std::vector<HighlightSpan> spans_of(Language lang, std::string_view text, uint32_t a = 0,
                                    uint32_t b = UINT32_MAX) {
    // Kept across calls and tests, so a language's highlighter is built on first use only;
    // try_emplace constructs nothing when the key is already present. The sub-range test relies on
    // this, asking for 60 ranges per text.
    static std::map<Language, Highlighter> hl;
    auto it = hl.try_emplace(lang, lang).first;
    auto tree = new_syntax_tree(lang, TextChunks(text));
    return it->second.spans(*tree, TextChunks(text), a, std::min<uint32_t>(b, text.size()));
}

// Checks the shape that spans must have whatever the language: none is empty, they ascend without
// overlap, and neighbours that touch differ in name.
void expect_well_formed(const std::vector<HighlightSpan>& spans) {
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_LT(spans[i].start, spans[i].end);
        if (i) {
            EXPECT_LE(spans[i - 1].end, spans[i].start);
            // Two touching spans of one name should have been merged into one, while a gap between
            // them makes equal names legitimate.
            if (spans[i - 1].end == spans[i].start) {
                EXPECT_NE(spans[i - 1].capture, spans[i].capture);
            }
        }
    }
}

TEST(Highlight, SpansOfSmallFixtures) {
    struct Case {
        Language lang;
        std::string text;
        // Exact output of render, including the final space.
        std::string expected;
    };
    // Spans are split by nested captures and joined when they touch. In the resource script the
    // string "a""b" comes out as three spans, because the escape "" interrupts the string capture,
    // which then resumes. In the CSS row the closing parenthesis and brace share a name and touch,
    // so they form the single span ")}".
    const Case cases[] = {
        {Language::Rust, "let x = 1;", "keyword:let constant.builtin:1 punctuation.delimiter:; "},
        // The later pattern on the same node wins.
        {Language::Rust, "/// text\nfn f() {}\n",
         "comment.documentation:/// text\n keyword:fn function:f punctuation.bracket:() "
         "punctuation.bracket:{} "},
        // Touching spans of one name merge.
        {Language::JavaScript, "f((a));", "function:f punctuation.bracket:(( variable:a "
                                          "punctuation.bracket:)) punctuation.delimiter:; "},
        // Heading content split by inline emphasis, delimiters as punctuation.
        {Language::Markdown, "# A **b** c\n",
         "markup.heading.marker.1:# markup.heading.1:A  markup.punctuation:** markup.bold:b "
         "markup.punctuation:** markup.heading.1: c "},
        // Resource names are constants, keyword-named and user resource types are types.
        {Language::WindowsResource,
         "#include <w.h>\r\nIDD_A DIALOGEX 0, 0 // x\r\nSTYLE WS_POPUP | NOT WS_X\r\nBEGIN\r\n"
         "  LTEXT \"a\"\"b\", -1\r\nEND\r\nID_D MYDATA res.bin\r\n",
         "keyword.directive:#include string:<w.h> constant:IDD_A type:DIALOGEX number:0 "
         "punctuation.delimiter:, number:0 comment:// x keyword:STYLE variable:WS_POPUP operator:| "
         "operator:NOT variable:WS_X keyword:BEGIN keyword:LTEXT string:\"a string.escape:\"\" "
         "string:b\" punctuation.delimiter:, operator:- number:1 keyword:END constant:ID_D "
         "type:MYDATA string:res.bin "},
        // All-caps names are constants, other capitalised ones constructors.
        {Language::Rust, "f(MAX_N, Some)", "function:f punctuation.bracket:( constant:MAX_N "
                                            "punctuation.delimiter:, constructor:Some punctuation.bracket:) "},
        // Custom properties are variables, where they are set and where they are read.
        {Language::Css, "a{--x:1;color:var(--x)}",
         "tag:a punctuation.bracket:{ variable:--x punctuation.delimiter:: number:1 punctuation.delimiter:; "
         "property:color punctuation.delimiter:: function:var punctuation.bracket:( variable:--x "
         "punctuation.bracket:)} "},
        {Language::Scss, "a{--x:1;color:var(--x)}",
         "tag:a punctuation.bracket:{ variable:--x punctuation.delimiter:: number:1 punctuation.delimiter:; "
         "property:color punctuation.delimiter:: function:var punctuation.bracket:( variable:--x "
         "punctuation.bracket:)} "},
        {Language::Env, "export A=${B} # x\n",
         "keyword:export property:A operator:= embedded:${B} comment:# x "},
    };
    for (const Case& c : cases) {
        auto spans = spans_of(c.lang, c.text);
        // Checked apart from the expected text, because the rendered string shows neither offsets
        // nor gaps.
        expect_well_formed(spans);
        EXPECT_EQ(render(spans, c.text), c.expected) << c.text;
    }
    // Kept out of the table since it runs only when the grammar is present. The comment is
    // expected under the name spell, and the value v does not appear because no capture covers it.
    if (grammar_for(Language::Ini)) {
        std::string ini = "; note\n[s]\nk = v\n";
        EXPECT_EQ(render(spans_of(Language::Ini, ini), ini),
                  "spell:; note punctuation.bracket:[ type:s punctuation.bracket:] property:k "
                  "operator:= ");
    }
}

// Each text predicate, its negation, capture-to-capture #eq?, and the ignored forms.
TEST(Highlight, PredicatesFilterMatches) {
    // The three pairs are chosen to tell the predicates apart: one key equals its value, one pair
    // shares nothing, and one value starts with a capital outside ASCII.
    const std::string text = R"({"a": "a", "b": "x", "ab": "ÄB"})";
    struct Case {
        const char* predicate;
        const char* expected;  // the keys whose pair matched
    };
    // A JSON string node includes its quotes, so the literals compared with it carry escaped
    // quotes and the regular expression has to step over one before the letter. In the \p{Lu} row
    // only "ÄB" has a capital there, a letter of two bytes in UTF-8. The last row holds a
    // predicate and a directive that must not filter, so all three keys remain.
    const Case cases[] = {
        {R"p((#eq? @k "\"a\""))p", R"("a" )"},
        {R"p((#not-eq? @k "\"a\""))p", R"("b" "ab" )"},
        {R"p((#eq? @k @v))p", R"("a" )"},
        {R"p((#not-eq? @k @v))p", R"("b" "ab" )"},
        {R"p((#match? @v "^\"\\p{Lu}"))p", R"("ab" )"},  // Unicode-aware class
        {R"p((#not-match? @k "b"))p", R"("a" )"},
        {R"p((#any-of? @k "\"b\"" "\"ab\""))p", R"("b" "ab" )"},
        {R"p((#not-any-of? @k "\"b\"" "\"ab\""))p", R"("a" )"},
        {R"p((#is-not? local) (#set! priority 105))p", R"("a" "b" "ab" )"},
    };
    const TSLanguage* json = grammar_for(Language::Json);
    auto tree = new_syntax_tree(Language::Json, TextChunks(text));
    for (const Case& c : cases) {
        // The predicate goes inside the outer parentheses, next to the pair pattern, which binds
        // it to that pattern. The first row gives ((pair key: (_) @k value: (_) @v) (#eq? @k
        // "\"a\"")).
        std::string q = std::string("((pair key: (_) @k value: (_) @v) ") + c.predicate + ")";
        HighlightConfig cfg = compile_highlight_query(json, q);
        std::vector<CaptureHit> hits;
        run_highlight_query(cfg, tree->main_tree(), TextChunks(text), 0, uint32_t(text.size()), 0,
                            hits);
        std::string keys;
        // A match that passes contributes a hit for k and one for v. Taking only k lists each
        // surviving pair once, in the order the hits arrive.
        for (const auto& h : hits)
            if (h.capture == "k") keys += text.substr(h.start, h.end - h.start) + " ";
        EXPECT_EQ(keys, c.expected) << c.predicate;
    }
}

// The compiler's analysis walks the grammar's states back from each child to tell a pattern
// the grammar can produce from one it cannot, children out of order among them.
TEST(QueryCompile, TellsPossibleShapesFromImpossibleOnes) {
    const TSLanguage* cpp = grammar_for(Language::Cpp);
    ASSERT_NE(cpp, nullptr);
    struct Case {
        const char* query;
        TSQueryError error;
        // Byte position in the query text where the error is reported. In the third query 28 is
        // the parenthesis that opens (condition_clause), the child that cannot follow an else
        // clause; in the fourth 16 is the one that opens (identifier).
        uint32_t offset;
    };
    const Case cases[] = {
        {"(if_statement condition: (condition_clause) consequence: (_) alternative: (else_clause))",
         TSQueryErrorNone, 0},
        {"(template_declaration (template_parameter_list) "
         "(function_definition body: (compound_statement (return_statement))))",
         TSQueryErrorNone, 0},
        {"(if_statement (else_clause) (condition_clause))", TSQueryErrorStructure, 28},
        {"(number_literal (identifier))", TSQueryErrorStructure, 16},
    };
    for (const Case& c : cases) {
        uint32_t offset = 0;
        TSQueryError error = TSQueryErrorNone;
        QueryPtr q = new_query(cpp, c.query, &offset, &error);
        EXPECT_EQ(error, c.error) << c.query;
        // Null and error must go together: a failed compilation returns no query, and a successful
        // one never returns null.
        EXPECT_EQ(q == nullptr, c.error != TSQueryErrorNone) << c.query;
        // The position means something only after a failure, so it is not compared for the valid
        // shapes.
        if (c.error != TSQueryErrorNone) {
            EXPECT_EQ(offset, c.offset) << c.query;
        }
    }
}

// A hit is written as name, start, end, pattern, layer. In the first case b has the higher
// pattern, 9 against 5, yet a wins because layer 1 beats layer 0; the pattern counts only between
// equal layers.
TEST(Highlight, SweepTieRulesAndPartialOverlap) {
    using H = CaptureHit;
    // Same range: higher layer, then higher pattern, then later in the match wins.
    EXPECT_EQ(spans_from_hits({H{"a", 0, 4, 5, 1}, H{"b", 0, 4, 9, 0}}),
              (std::vector<HighlightSpan>{{"a", 0, 4}}));
    // Range, pattern and layer are all equal here, so the position in the list decides and the
    // later y wins.
    EXPECT_EQ(spans_from_hits({H{"x", 0, 4, 3, 0}, H{"y", 0, 4, 3, 0}}),
              (std::vector<HighlightSpan>{{"y", 0, 4}}));
    // Nesting: the outer capture resumes after the inner one; empty hits are dropped.
    EXPECT_EQ(spans_from_hits({H{"o", 0, 10, 0, 0}, H{"i", 2, 4, 1, 0}, H{"e", 5, 5, 1, 0}}),
              (std::vector<HighlightSpan>{{"o", 0, 2}, {"i", 2, 4}, {"o", 4, 10}}));
    // Partially overlapping hits still end the sweep with sorted, disjoint spans.
    auto s = spans_from_hits({H{"a", 0, 6, 0, 0}, H{"b", 4, 9, 0, 0}, H{"c", 5, 7, 0, 0}});
    // Hits 0-6, 4-9 and 5-7 cross without nesting. Only the general shape is asserted, so how the
    // sweep divides the shared bytes is left open.
    expect_well_formed(s);
}

// Spans of any sub-range agree with the spans of the whole file at every byte of the range.
TEST(Highlight, SubRangesAgreeWithTheWholeFile) {
    struct Case {
        Language lang;
        std::string text;
    };
    // The texts contain constructs that a range can cut through, such as a block comment, a fenced
    // code block, a table with inline emphasis and a docstring.
    const Case cases[] = {
        {Language::Cpp,
         "#include <vector>\n// Sum.\nint sum(const std::vector<int>& v) {\n  int t = 0;\n"
         "  for (auto x : v) t += x; /* add */\n  return t + MAX_N;\n}\nstruct A { int b; };\n"},
        {Language::Markdown,
         "# Title *x*\n\nSome **bold** and `code` [link](http://x).\n\n> quote *q*\n> more\n\n"
         "- [x] done\n- item\n\n```rust\nlet x = 1;\n```\n\n| a | b |\n|---|:-:|\n| *c* | d |\n"},
        {Language::Python, "def f(x):\n    \"\"\"Doc.\"\"\"\n    return len(x) + MAX\n\nclass A:\n    pass\n"},
    };
    // A fixed seed gives the same ranges on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        auto whole = spans_of(c.lang, c.text);
        expect_well_formed(whole);
        // Gives the name covering byte b, or an empty view if there is none, so uncovered bytes
        // are compared as well. Comparing by byte and not by span list matters because a range may
        // begin or end in the middle of a span.
        auto name_at = [](const std::vector<HighlightSpan>& spans, uint32_t b) -> std::string_view {
            for (const auto& s : spans)
                if (s.start <= b && b < s.end) return s.capture;
            return "";
        };
        for (int k = 0; k < 60; ++k) {
            uint32_t a = rng() % c.text.size();
            // Keeps b between a + 1 and the text size, so a range is never empty and never runs
            // past the end. With 10 bytes and a = 9, the remainder by 1 is 0 and b becomes 10.
            uint32_t b = a + 1 + rng() % (c.text.size() - a);
            auto part = spans_of(c.lang, c.text, a, b);
            expect_well_formed(part);
            // Bytes outside the range are not looked at, so the test does not settle whether a
            // span may reach beyond a or b.
            for (uint32_t x = a; x < b; ++x)
                ASSERT_EQ(name_at(part, x), name_at(whole, x))
                    << "language " << int(c.lang) << " range " << a << "-" << b << " byte " << x;
        }
    }
}

}  // namespace
}  // namespace nembra::core
