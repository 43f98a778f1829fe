#include "core/src/highlight_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "core/src/background_waker.hpp"
#include "core/tests/compiled_queries.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::core {
namespace {

TEST(HighlightCache, ConfigurationsCompiledOncePerLanguage) {
    nembra::testing::compile_queries({Language::Rust, Language::Json});
    HighlightConfigCache cache;
    const LanguageHighlight* rust = cache.config_for(Language::Rust);
    ASSERT_NE(rust, nullptr);
    EXPECT_EQ(rust->language, Language::Rust);
    EXPECT_EQ(cache.config_for(Language::Json), cache.config_for(Language::Json));
    EXPECT_EQ(cache.config_for(Language::Rust), rust);  // not moved by later insertions
    EXPECT_EQ(cache.config_for(Language::PlainText), nullptr);
}

// A language asked for while its query compiles is answered plain, by every later ask too, until
// the cache looks again: a frame whose facts found it compiling is drawn plain in every pane, and
// what a frame was drawn with can be told once it is out. The first ask may be either lookup.
TEST(HighlightCache, ALanguageFoundCompilingStaysPlainUntilLookedForAgain) {
    const struct {
        const char* first_ask;
        bool (*ask)(HighlightConfigCache&, Language);
    } cases[] = {
        {"config_for", [](HighlightConfigCache& c, Language l) { return c.config_for(l) != nullptr; }},
        {"gives", [](HighlightConfigCache& c, Language l) { return c.gives(l); }},
    };
    for (const auto& c : cases) {
        HighlightConfigCache cache;
        std::optional<Language> compiling;
        std::shared_ptr<const LanguageHighlight> compiled;
        // A language this process has not compiled yet: the first ask starts its compile.
        for (int b = 0; b < kLanguageCount && !compiled; ++b) {
            const Language language = language_from_byte(static_cast<uint8_t>(b));
            if (c.ask(cache, language)) continue;
            compiling = language;
            compiled = shared_highlight_config(language);  // waits for the compile to end
        }
        ASSERT_TRUE(compiled) << c.first_ask << ": every language was compiled before the test";
        EXPECT_EQ(compiled_highlight_config(*compiling), compiled);
        EXPECT_EQ(cache.config_for(*compiling), nullptr) << c.first_ask;
        EXPECT_FALSE(cache.gives(*compiling)) << c.first_ask;
        cache.look_again();
        EXPECT_TRUE(cache.gives(*compiling)) << c.first_ask;
        EXPECT_EQ(cache.config_for(*compiling), compiled.get()) << c.first_ask;
        cache.look_again();
        EXPECT_EQ(cache.config_for(*compiling), compiled.get()) << c.first_ask;  // a compiled one stays
        EXPECT_FALSE(cache.gives(Language::PlainText));
    }
}

std::string cpp_text() {
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += "// item " + std::to_string(i) + "\nint f" + std::to_string(i) + "(int x) { return x + " +
             std::to_string(i) + "; }  /* \"s\" */\n";
    return s;
}

// The capture drawn at each byte of [a, b), empty where none is.
std::vector<std::string_view> captures_over(const std::vector<HighlightSpan>& spans, uint64_t a, uint64_t b) {
    std::vector<std::string_view> out;
    for (uint64_t at = a; at < b; ++at) {
        auto it = std::find_if(spans.begin(), spans.end(), [&](const HighlightSpan& s) { return s.start <= at && at < s.end; });
        out.push_back(it == spans.end() ? std::string_view{} : it->capture);
    }
    return out;
}

// Cached lists colour every byte as fresh queries do for random ranges (which overlap those
// asked for before, so most are joined from an earlier list and the bytes it lacked), stay
// within the range, a repeated range is not queried again, and an edit or a language change is
// never answered from before it.
TEST(HighlightCache, CachedSpansMatchFreshOnesUntilTheBufferChanges) {
    Buffer buffer(cpp_text());
    buffer.syntax_parse_budget = std::nullopt;  // every tree current at once
    buffer.set_buffer_language(Language::Cpp);
    nembra::testing::compile_queries({Language::Cpp, Language::Rust});
    HighlightCaches caches;
    const LanguageHighlight& config = *caches.configs.config_for(Language::Cpp);
    std::mt19937 rng(11);
    auto fresh = [&](uint64_t a, uint64_t b) { return captures_over(*buffer.buffer_highlight_spans(config, a, b), a, b); };
    for (int round = 0; round < 40; ++round) {
        const uint64_t len = buffer.len_bytes();
        const uint64_t a = rng() % len, b = a + rng() % (len - a + 1);
        const SharedSpans first = visible_highlight_spans(caches, buffer, a, b);
        EXPECT_EQ(captures_over(*first, a, b), fresh(a, b)) << a << "-" << b;
        for (const HighlightSpan& s : *first) EXPECT_TRUE(a <= s.start && s.start < s.end && s.end <= b);
        EXPECT_EQ(visible_highlight_spans(caches, buffer, a, b), first);  // the same list
        if (round % 4 == 3) {
            // Edit inside the range: a keyword where there was none.
            const ByteOffset at = buffer.line_to_byte(buffer.byte_to_line(ByteOffset{a}));
            buffer.replace_text_range(at, at, "return 1;\n");
            const SharedSpans after = visible_highlight_spans(caches, buffer, a, b);
            EXPECT_NE(after, first);
            EXPECT_EQ(captures_over(*after, a, b), fresh(a, b));
            EXPECT_EQ(*first, *first);  // a list handed out earlier stays readable
        }
        EXPECT_LE(caches.spans.size(), HighlightSpanCache::kCapacity);
    }
    const SharedSpans cpp = visible_highlight_spans(caches, buffer, 0, 100);
    buffer.set_buffer_language(Language::Rust);  // same version, other language
    const SharedSpans rust = visible_highlight_spans(caches, buffer, 0, 100);
    EXPECT_EQ(captures_over(*rust, 0, 100),
              captures_over(*buffer.buffer_highlight_spans(*caches.configs.config_for(Language::Rust), 0, 100), 0, 100));
    EXPECT_NE(*rust, *cpp);
    buffer.clear_buffer_syntax();
    EXPECT_TRUE(visible_highlight_spans(caches, buffer, 0, 100)->empty());
    // Ranges past the text are clamped to it.
    buffer.set_buffer_language(Language::Cpp);
    EXPECT_EQ(captures_over(*visible_highlight_spans(caches, buffer, 5, 1u << 30), 5, buffer.len_bytes()),
              fresh(5, buffer.len_bytes()));
}

std::string commented_cpp_text() {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "/* note " + std::to_string(i) + "\n   still the note */\nconst char* s" + std::to_string(i) +
                " = R\"(raw\ntext)\";\nint g" + std::to_string(i) + "() {\n    return 0x" + std::to_string(i) + ";\n}\n";
    return text;
}

// Edits that only move the tree's nodes (held for one reparse at the end, as a key's are): the
// view's list is the last one moved over them with the edited lines queried again, and colours
// every byte as a query of the edited tree does, for edits inside the view, before and after
// it, across lines and over a seam of a multi-line node.
TEST(HighlightCache, AnEditedViewQueriesOnlyTheEditedLines) {
    struct Edit {
        const char* what;
        uint64_t line;    // where, from the line's start
        uint64_t column;
        uint64_t erase;   // bytes removed there
        const char* text; // then inserted
    };
    const Edit cases[] = {
        {"a letter typed inside a keyword", 12, 6, 0, "Q"},
        {"a letter erased", 12, 6, 1, ""},
        {"a line broken in two", 13, 6, 0, "\n"},
        {"two lines joined", 12, 100, 1, ""},
        {"a comment opened and left open", 11, 0, 0, "/* "},
        {"in the second line of a comment", 15, 3, 0, "xyz"},
        {"in the second line of a raw string", 17, 1, 0, "more\n"},
        {"before the view", 1, 0, 0, "int a;\n"},
        {"after the view", 30, 0, 0, "int b;\n"},
    };
    nembra::testing::compile_queries({Language::Cpp});
    for (const Edit& e : cases) {
        Buffer buffer(commented_cpp_text());
        buffer.syntax_parse_budget = std::nullopt;
        buffer.set_buffer_language(Language::Cpp);
        HighlightCaches caches;
        const LanguageHighlight& config = *caches.configs.config_for(Language::Cpp);
        const ByteOffset a = buffer.line_to_byte(LineIndex{11}), b = buffer.line_to_byte(LineIndex{19});
        (void)visible_highlight_spans(caches, buffer, a.value(), b.value());
        const uint64_t parses = buffer.syntax_parses();
        SyntaxBatch held(buffer);
        const ByteOffset line_start = buffer.line_to_byte(LineIndex{e.line});
        const ByteOffset at = std::min(line_start + e.column, buffer.line_content_range(LineIndex{e.line}).second);
        if (e.erase) buffer.replace_text_range(at, std::min(at + e.erase, buffer.end_byte()), "");
        buffer.replace_text_range(at, at, e.text);
        ASSERT_EQ(buffer.syntax_parses(), parses) << e.what;  // the joined path, not a new tree
        const ByteOffset a2 = buffer.line_to_byte(LineIndex{11}), b2 = buffer.line_to_byte(LineIndex{19});
        const SharedSpans joined = visible_highlight_spans(caches, buffer, a2.value(), b2.value());
        EXPECT_EQ(captures_over(*joined, a2.value(), b2.value()),
                  captures_over(*buffer.buffer_highlight_spans(config, a2.value(), b2.value()), a2.value(), b2.value()))
            << e.what;
    }
}

// Letters typed in a Markdown paragraph keep the blocks, and their parse redoes only the edited
// host's inline tree: the view's list is joined from the last one with that host's lines queried
// again, and colours every byte as a query of the tree does.
TEST(HighlightCache, LettersTypedInAMarkdownParagraphQueryOnlyItsHost) {
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "## Part " + std::to_string(i) + "\n\nSome *text over\nlines* and `code` here\nand more\n\n- item\n\n";
    Buffer buffer(text);
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::Markdown);
    nembra::testing::compile_queries({Language::Markdown});
    HighlightCaches caches;
    const LanguageHighlight& config = *caches.configs.config_for(Language::Markdown);
    const uint64_t b = buffer.len_bytes();
    (void)visible_highlight_spans(caches, buffer, 0, b);
    uint64_t at = text.find("over", text.size() / 2) + 2;
    for (const char* typed : {"x", "y", " ", "z"}) {
        const uint64_t parses = buffer.syntax_parses();
        buffer.replace_text_range(ByteOffset{at}, ByteOffset{at}, typed);
        at += 1;
        EXPECT_EQ(buffer.syntax_parses(), parses) << typed;
        const uint64_t end = buffer.len_bytes();
        EXPECT_EQ(captures_over(*visible_highlight_spans(caches, buffer, 0, end), 0, end),
                  captures_over(*buffer.buffer_highlight_spans(config, 0, end), 0, end))
            << typed;
    }
    // Keys held for the end of a batch, the view drawn between them from the edited tree: that
    // list is no base once the parse at the end has redone the host.
    {
        SyntaxBatch held(buffer);
        buffer.replace_text_range(ByteOffset{at}, ByteOffset{at}, "q");
        (void)visible_highlight_spans(caches, buffer, 0, buffer.len_bytes());
        buffer.replace_text_range(ByteOffset{at + 1}, ByteOffset{at + 1}, "r");
    }
    const uint64_t end = buffer.len_bytes();
    EXPECT_EQ(captures_over(*visible_highlight_spans(caches, buffer, 0, end), 0, end),
              captures_over(*buffer.buffer_highlight_spans(config, 0, end), 0, end));
}

// A view scrolled a line at a time, down and then up, over nodes that cross the seams (a block
// comment and a raw string over several lines, a function body): each frame's list is joined
// from the last one and colours every byte as a query of the whole range does.
TEST(HighlightCache, AScrolledViewJoinsItsSpansAcrossTheSeams) {
    Buffer buffer(commented_cpp_text());
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::Cpp);
    nembra::testing::compile_queries({Language::Cpp});
    HighlightCaches caches;
    const LanguageHighlight& config = *caches.configs.config_for(Language::Cpp);
    const uint64_t rows = 5, lines = buffer.len_lines();
    auto check = [&](uint64_t top) {
        const uint64_t a = buffer.line_to_byte(LineIndex{top}).value();
        const uint64_t b = buffer.line_to_byte(LineIndex{std::min(top + rows, lines - 1)}).value();
        EXPECT_EQ(captures_over(*visible_highlight_spans(caches, buffer, a, b), a, b),
                  captures_over(*buffer.buffer_highlight_spans(config, a, b), a, b))
            << "top " << top;
    };
    for (uint64_t top = 0; top + rows < lines; ++top) check(top);
    for (uint64_t top = lines - rows - 1; top-- > 0;) check(top);
}

// A parse that lands after the edit changes the spans of the same version: the cached list of
// the tree that was only edited along is not handed out again.
TEST(HighlightCache, ALandedParseReplacesTheSpansOfTheSameVersion) {
    Buffer buffer(cpp_text());
    buffer.set_buffer_language(Language::Cpp);
    buffer.finish_syntax();
    nembra::testing::compile_queries({Language::Cpp});
    HighlightCaches caches;
    buffer.syntax_parse_budget = std::chrono::microseconds(0);
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "/*");  // everything after it becomes a comment
    // On the worker, or waiting for typing to pause when the first parse was costly (as it is
    // on a slow or instrumented build): either way the tree is only edited along.
    ASSERT_TRUE(buffer.syntax_parse_pending() || buffer.syntax_parse_waiting());
    const SharedSpans stale = visible_highlight_spans(caches, buffer, 0, 200);
    buffer.finish_syntax();
    const SharedSpans landed = visible_highlight_spans(caches, buffer, 0, 200);
    EXPECT_NE(*landed, *stale);
    EXPECT_EQ(*landed, *buffer.buffer_highlight_spans(*caches.configs.config_for(Language::Cpp), 0, 200));
}

// A view kept across random edits and parses colours every byte as a fresh query of its lines
// does, in languages whose colours hang on more than one node: edits typed and erased anywhere
// (each reparsed at once, as a typed key is), some left to a background parse that lands later
// with more edits made meanwhile, and the view scrolled or moved between them.
TEST(HighlightCache, AKeptViewAfterRandomEditsAndParsesEqualsAFreshQuery) {
    struct Case {
        Language language;
        std::string text;
        std::vector<std::string> pieces;  // what the edits type
    };
    auto repeat = [](const std::string& block, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += block;
        return out;
    };
    const Case cases[] = {
        {Language::Cpp, commented_cpp_text() + cpp_text(),
         {"/*", "*/", "\"", "(", ")", "{", "}", "\n", "foo(", "NAME", "ns::f(", "template <class T>\n", "//", " ", ";"}},
        // An unterminated conditional: a tree whose root is an error node, reparsed whole.
        {Language::Cpp, "#ifndef A_H\n#if defined(C) && C >= 3\n#else\n" + cpp_text(),
         {"#endif\n", "#if X\n", "(", ")", "{", "}", "\n", "foo(", "//", ";"}},
        {Language::Cmake,
         repeat("set(\n  MY_VAR\n  value)\nlist(\n  TRANSFORM items\n  APPEND x)\nif(NOT A)\n  message(\"hi\")\nendif()\n", 4),
         {"set(", "unset", "\n", ")", "(", "X", "\"", "#", "CACHE ", "list"}},
        {Language::Markdown,
         repeat("# Title\n\nSome *text\nover lines* and `code`\n\n- item\n- [ ] task\n\n```cpp\nint x;\n```\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n", 4),
         {"*", "**", "`", "\n", "#", "- ", "```", "[", "](", "|", "> ", "_", "x", " ", "ab", "a b"}},
        {Language::Python,
         repeat("class Point:\n    \"\"\"A point.\n    Two lines.\"\"\"\n    def f(self, x):\n        return CONST + x  # note\n\n", 4),
         {"\"\"\"", "'", "(", ")", ":", "\n", "    ", "def ", "#", "Name"}},
        {Language::Groovy,
         repeat("/** A doc\n  comment */\nclass A {\n  /* plain\n  one */\n  int f(int x) { return x }\n}\n", 4),
         {"/*", "*", "*/", "{", "}", "\n", "\"", "int "}},
    };
    for (const Case& c : cases) {
        nembra::testing::compile_queries({c.language});
        Buffer buffer(c.text);
        buffer.syntax_parse_budget = std::nullopt;
        buffer.set_buffer_language(c.language);
        HighlightCaches caches;
        const LanguageHighlight& config = *caches.configs.config_for(c.language);
        std::mt19937 rng(7);
        uint64_t top = 3;
        const uint64_t rows = 9;
        auto check = [&](const char* after, int step) {
            top = std::min(top, buffer.len_lines() - 1);
            const uint64_t a = buffer.line_to_byte(LineIndex{top}).value();
            const uint64_t b = buffer.line_to_byte(LineIndex{std::min(top + rows, buffer.len_lines())}).value();
            EXPECT_EQ(captures_over(*visible_highlight_spans(caches, buffer, a, b), a, b),
                      captures_over(*buffer.buffer_highlight_spans(config, a, b), a, b))
                << static_cast<int>(c.language) << " step " << step << " after " << after;
        };
        auto edit = [&] {
            const ByteOffset view = buffer.line_to_byte(LineIndex{std::min(top + rng() % rows, buffer.len_lines() - 1)});
            const uint64_t at = std::min(view + rng() % 40, buffer.end_byte()).value();
            if (rng() % 3 == 0) buffer.replace_text_range(ByteOffset{at}, ByteOffset{std::min(at + 1 + rng() % 6, buffer.len_bytes())}, "");
            else buffer.replace_text_range(ByteOffset{at}, ByteOffset{at}, c.pieces[rng() % c.pieces.size()]);
        };
        check("the first frame", 0);
        for (int step = 1; step <= 200; ++step) {
            switch (rng() % 8) {
                case 0:  // a parse left to a worker, with edits made while it runs
                    buffer.syntax_parse_budget = std::chrono::microseconds(0);
                    edit();
                    check("an edit whose parse is pending", step);
                    edit();
                    buffer.finish_syntax();
                    buffer.syntax_parse_budget = std::nullopt;
                    check("the parse landing", step);
                    break;
                case 1: top = top > 0 && rng() % 2 ? top - 1 : top + 1; break;
                case 2: top = rng() % buffer.len_lines(); break;
                default: edit(); break;
            }
            check("an edit", step);
        }
    }
}

// A text with a line too long for a tree is drawn plain, and coloured again once no line is that
// long.
TEST(HighlightCache, ATextTooLongForATreeIsPlainUntilItFits) {
    std::string line = "var a = 1;";
    while (line.size() <= kMaxSyntaxLineBytes) line += " var b = \"text\";";
    Buffer buffer("let x = 2;\n" + line + "\n");
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::JavaScript);
    ASSERT_FALSE(buffer.syntax()->has_tree());
    ASSERT_FALSE(buffer.syntax_parse_pending());
    HighlightCaches caches;
    EXPECT_TRUE(visible_highlight_spans(caches, buffer, 0, 10)->empty());
    buffer.replace_text_range(buffer.line_to_byte(LineIndex{1}), buffer.end_byte(), "");
    ASSERT_TRUE(buffer.syntax()->has_tree());
    nembra::testing::compile_queries({Language::JavaScript});
    EXPECT_FALSE(visible_highlight_spans(caches, buffer, 0, 10)->empty());
}

// The frame never waits for a compile: a language not compiled yet is drawn plain while its
// query compiles in the background, which wakes the loop when it is done; it is compiled once,
// whether a worker waited for it or the loop asked first.
TEST(HighlightCache, AQueryCompilesInTheBackgroundAndWakesTheLoop) {
    auto waker = platform::Wakeup::create();
    ASSERT_TRUE(waker);
    set_background_waker(*waker);
    Buffer buffer("[section]\nkey = \"value\"\n");
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::Toml);
    HighlightCaches caches;
    const bool started_here = compiled_highlight_config(Language::Toml) == nullptr;
    if (started_here) {
        // Asks without waiting: empty while the compile runs, which it may just have finished
        // on a busy machine, so what this first answer holds is not checked.
        (void)visible_highlight_spans(caches, buffer, 0, buffer.len_bytes());
    }
    const std::shared_ptr<const LanguageHighlight> waited = shared_highlight_config(Language::Toml);
    ASSERT_TRUE(waited);
    // The compile thread signals after it stores the value; give it its moment.
    for (int i = 0; started_here && i < 5000 && !(*waker)->drain(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(compiled_highlight_config(Language::Toml), waited);
    caches.configs.look_again();  // as the loop does once a frame is out
    EXPECT_EQ(caches.configs.config_for(Language::Toml), waited.get());
    EXPECT_FALSE(visible_highlight_spans(caches, buffer, 0, buffer.len_bytes())->empty());
    set_background_waker(nullptr);
}

}  // namespace
}  // namespace nembra::core
