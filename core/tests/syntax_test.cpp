#include "core/tests/text_pieces.hpp"
#include "core/src/syntax.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "core/src/buffer.hpp"
#include "core/src/grammars.hpp"
#include "core/src/markdown_tree.hpp"
#include "core/src/ts_handles.hpp"

namespace nembra::core {
namespace {

using nembra::core::testing::Pieces;

TSPoint point_at(std::string_view text, size_t byte) {
    TSPoint p{0, 0};
    size_t line_start = 0;
    for (size_t i = 0; i < byte; ++i)
        if (text[i] == '\n') {
            ++p.row;
            line_start = i + 1;
        }
    p.column = static_cast<uint32_t>(byte - line_start);
    return p;
}

// Replaces [a, b) of `text` by `ins`, as a deletion then an insertion, reparsing after each
// the way the buffer's raw edits do.
void replace(SyntaxTree& tree, std::string& text, size_t a, size_t b, std::string_view ins,
             size_t chunk) {
    if (b > a) {
        TSInputEdit e = deletion_edit(uint32_t(a), uint32_t(b), point_at(text, a), point_at(text, b));
        text.erase(a, b - a);
        reparse_after_edit(tree, e, TextChunks::of(Pieces{text, chunk}));
    }
    if (!ins.empty()) {
        TSPoint start = point_at(text, a);
        text.insert(a, ins);
        TSInputEdit e = insertion_edit(uint32_t(a), uint32_t(ins.size()), start,
                                       point_at(text, a + ins.size()));
        reparse_after_edit(tree, e, TextChunks::of(Pieces{text, chunk}));
    }
}

void dump(TSNode n, std::string& out) {
    out += ts_node_type(n);
    out += '[' + std::to_string(ts_node_start_byte(n)) + ',' + std::to_string(ts_node_end_byte(n));
    const TSPoint at = ts_node_start_point(n), end = ts_node_end_point(n);
    out += ' ' + std::to_string(at.row) + ':' + std::to_string(at.column) + '-' + std::to_string(end.row) + ':' +
           std::to_string(end.column);
    if (ts_node_is_missing(n)) out += ",missing";
    out += ']';
    uint32_t c = ts_node_child_count(n);
    if (c) {
        out += '(';
        for (uint32_t i = 0; i < c; ++i) dump(ts_node_child(n, i), out);
        out += ')';
    }
}

// Structure, byte ranges and points of every node, block and inline trees alike.
std::string signature(const SyntaxTree& t, TextChunks text) {
    std::string out;
    if (!t.has_tree()) return "<none>";
    dump(ts_tree_root_node(t.main_tree()), out);
    if (const MarkdownTree* md = t.markdown()) {
        for (size_t i = 0; i < md->inline_count(); ++i) {
            auto [s, e] = md->inline_host_range(i);
            out += "\ninline " + std::to_string(s) + '-' + std::to_string(e) + ' ';
            dump(ts_tree_root_node(md->inline_tree(i, text)), out);
        }
    }
    return out;
}

std::string fresh_signature(Language lang, const std::string& text) {
    auto t = new_syntax_tree(lang, TextChunks(text));
    return signature(*t, text);
}

TEST(Syntax, PlainTextAndUnlinkedGrammarsHaveNoTree) {
    EXPECT_FALSE(new_syntax_tree(Language::PlainText, TextChunks("x")).has_value());
    for (int i = 0; i < kLanguageCount; ++i) {
        auto lang = static_cast<Language>(i);
        auto t = new_syntax_tree(lang, TextChunks(""));
        EXPECT_EQ(t.has_value(), grammar_for(lang) != nullptr) << i;
        if (t) {
            EXPECT_TRUE(t->has_tree()) << "an empty text is an empty document";
            EXPECT_EQ(t->is_markdown(), lang == Language::Markdown);
            EXPECT_EQ(t->markdown_queries() != nullptr, lang == Language::Markdown);
        }
    }
}

TEST(Syntax, EnvParsesWithTheBashGrammar) {
    auto t = new_syntax_tree(Language::Env, TextChunks("A=1\nexport B=\"x\"\n"));
    ASSERT_TRUE(t);
    EXPECT_EQ(ts_tree_language(t->main_tree()), grammar_for(Language::Bash));
    EXPECT_FALSE(ts_node_has_error(ts_tree_root_node(t->main_tree())));
}

TEST(Syntax, ReadsAcrossChunkSeams) {
    std::string text = "fn main() {\r\n    let value = 42;\r\n}\r\n";
    for (size_t chunk : {size_t(1), size_t(3), size_t(7), size_t(0)}) {
        auto t = new_syntax_tree(Language::Rust, TextChunks::of(Pieces{text, chunk}));
        EXPECT_EQ(signature(*t, text), fresh_signature(Language::Rust, text)) << chunk;
        EXPECT_FALSE(ts_node_has_error(ts_tree_root_node(t->main_tree())));
    }
}

TEST(Syntax, EditsAtTheEndsAndDeletingEverything) {
    std::string text = "int a = 1;\n";
    auto t = new_syntax_tree(Language::Cpp, TextChunks(text));
    replace(*t, text, text.size(), text.size(), "int b = 2;", 0);
    EXPECT_EQ(signature(*t, text), fresh_signature(Language::Cpp, text));
    replace(*t, text, 0, 0, "// c\n", 0);
    EXPECT_EQ(signature(*t, text), fresh_signature(Language::Cpp, text));
    replace(*t, text, 0, text.size(), "", 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(signature(*t, text), fresh_signature(Language::Cpp, text));
}

// A text too long for 32-bit offsets keeps no tree and gets one back once it fits.
struct HugeSource {
    size_t len;
    size_t len_bytes() const { return len; }
    std::string_view chunk_at(size_t byte, size_t* start) const {
        *start = byte;
        return " ";
    }
};

TEST(Syntax, TextBeyondThirtyTwoBitOffsetsKeepsNoTree) {
    auto t = new_syntax_tree(Language::Json, TextChunks::of(HugeSource{kMaxSyntaxTextBytes + 1}));
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->has_tree());
    TSInputEdit e{0, 0, 1, {0, 0}, {0, 0}, {0, 1}};
    reparse_after_edit(*t, e, TextChunks::of(HugeSource{kMaxSyntaxTextBytes + 2}));
    EXPECT_FALSE(t->has_tree());
    reparse_after_edit(*t, e, TextChunks("[1]"));
    ASSERT_TRUE(t->has_tree());
    EXPECT_EQ(signature(*t, "[1]"), fresh_signature(Language::Json, "[1]"));
}

// A line longer than the limit (a minified script) keeps the buffer plain, however it is
// reached and wherever the line lies, and the tree comes back once no line is that long.
TEST(Syntax, ALineLongerThanTheLimitKeepsNoTreeUntilItIsGone) {
    const std::string fits = std::string(kMaxSyntaxLineBytes, 'x');
    const std::string over = fits + "x";
    struct Case {
        const char* name;
        std::string text;
        bool tree;
    } cases[] = {{"a line at the limit", "a\n" + fits + "\nb", true},
                 {"a line one over", "a\n" + over + "\nb", false},
                 {"the last line over, no newline", "a\n" + over, false},
                 {"many lines, each short", [] {
                      std::string t;
                      for (int i = 0; i < 20000; ++i) t += "line " + std::to_string(i) + "\n";
                      return t;
                  }(), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(text_fits_syntax(TextChunks(c.text)), c.tree) << c.name;
        // Cut into chunks, as a rope holds it: a line crosses many seams.
        EXPECT_EQ(text_fits_syntax(TextChunks::of(Pieces{c.text, 1000})), c.tree) << c.name;
    }

    std::string script = "var a = 1;\n" + std::string(kMaxSyntaxLineBytes + 10, ';') + "\n";
    Buffer buffer(script);
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::JavaScript);
    ASSERT_TRUE(buffer.syntax());
    EXPECT_FALSE(buffer.syntax()->has_tree());
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "let b = 2;\n");
    EXPECT_FALSE(buffer.syntax()->has_tree()) << "an edit elsewhere keeps it plain";
    const ByteOffset middle = buffer.line_to_byte(LineIndex{2}) + kMaxSyntaxLineBytes / 2;
    buffer.replace_text_range(middle, middle, "\n");  // the long line is cut in two
    ASSERT_TRUE(buffer.syntax()->has_tree());
    buffer.replace_text_range(middle, middle + 1, "");
    EXPECT_FALSE(buffer.syntax()->has_tree()) << "joined again";
}

TEST(Syntax, MarkdownInlineTreesFollowTheBlockTree) {
    std::string text = "# Title *x*\n\n> quoted **bold**\n> more `code`\n\n| a | b |\n|---|---|\n| c | d |\n";
    auto t = new_syntax_tree(Language::Markdown, TextChunks(text));
    const MarkdownTree* md = t->markdown();
    ASSERT_TRUE(md);
    // heading inline, paragraph inline, four header/body cells... one tree per host, in order.
    ASSERT_GE(md->inline_count(), 6u);
    for (size_t i = 1; i < md->inline_count(); ++i)
        EXPECT_LE(md->inline_host_range(i - 1).second, md->inline_host_range(i).first);
    // The quote's continuation marker is not inline text: the strong emphasis and the code span
    // both parse inside the one paragraph.
    std::string all;
    for (size_t i = 0; i < md->inline_count(); ++i) dump(ts_tree_root_node(md->inline_tree(i, TextChunks(text))), all);
    EXPECT_NE(all.find("strong_emphasis"), std::string::npos) << all;
    EXPECT_NE(all.find("code_span"), std::string::npos);
    EXPECT_EQ(all.find("ERROR"), std::string::npos);
    auto first = find_named_descendant(ts_tree_root_node(md->block()), "inline");
    ASSERT_TRUE(first);
    EXPECT_EQ(md->inline_index_of(*first), 0u);
    EXPECT_EQ(md->first_inline_ending_after(0), 0u);
    EXPECT_EQ(md->first_inline_ending_after(uint32_t(text.size())), md->inline_count());
}

// After random edits every incrementally kept tree equals a fresh parse of the same text.
TEST(Syntax, RandomEditsMatchAFreshParse) {
    struct Case {
        Language lang;
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {Language::Cpp, "#include <x>\nint main() {\n  return f(1, \"s\");\n}\n",
         {"{", "}", "(", ")", "\"", "/*", "*/", "\n", "int ", "x", ";", "template<class T> "}},
        {Language::Rust, "fn main() {\n    let x = vec![1, 2];\n}\n",
         {"{", "}", "'", "\"", "//", "\n", "fn ", "a", "::", "<T>", "r#\"", "\"#"}},
        {Language::Markdown,
         "# Head\n\nSome *text* here.\n\n> quote\n> more\n\n- a\n- [ ] b\n\n| x | y |\n|---|---|\n| 1 | 2 |\n",
         {"*", "**", "`", "\n", "\n\n", "> ", "- ", "# ", "|", "[", "](u)", "```\n", "x"}},
        {Language::Yaml, "a: 1\nb:\n  - c\n  - d: [1, 2]\n", {":", "- ", "\n", "  ", "'", "#", "x"}},
    };
    // Many small hosts, so most inline trees are kept and shifted rather than parsed anew.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "## H" + std::to_string(i) + "\n\nPara *a* `b` [c](d).\n> q **e**\n\n- f\n\n| x |\n|---|\n| 1 |\n\n";
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({Language::Markdown, many, all[2].pieces});
    std::mt19937 rng(12345);
    for (const Case& c : all) {
        std::string text = c.text;
        auto t = new_syntax_tree(c.lang, TextChunks::of(Pieces{text, 5}));
        for (int step = 0; step < 150; ++step) {
            size_t a = rng() % (text.size() + 1);
            size_t b = std::min(text.size(), a + (rng() % 3 == 0 ? rng() % 6 : 0));
            std::string ins = rng() % 4 == 0 ? "" : c.pieces[rng() % c.pieces.size()];
            replace(*t, text, a, b, ins, 1 + rng() % 9);
            ASSERT_EQ(signature(*t, text), fresh_signature(c.lang, text))
                << "language " << int(c.lang) << " step " << step << " text:\n" << text;
        }
    }
}

// One raw edit the way the buffer hands it over: the text after it, and the bytes a deletion took.
void edit_as_buffer(SyntaxTree& tree, std::string& text, size_t a, size_t b, std::string_view ins) {
    if (b > a) {
        const std::string removed = text.substr(a, b - a);
        const TSInputEdit e = deletion_edit(uint32_t(a), uint32_t(b), point_at(text, a), point_at(text, b));
        text.erase(a, b - a);
        const TextChunks after(text);
        edit_syntax_tree(tree, e, &after, removed);
    } else {
        const TSPoint start = point_at(text, a);
        text.insert(a, ins);
        const TextChunks after(text);
        edit_syntax_tree(tree, insertion_edit(uint32_t(a), uint32_t(ins.size()), start, point_at(text, a + ins.size())),
                         &after);
    }
}

// Letters typed or erased in the words of a paragraph leave the block tree standing, and only
// the inline tree around them is parsed again; an edit that can change a block is parsed as one.
TEST(Syntax, MarkdownLettersInAWordKeepTheBlockTree) {
    struct Case {
        const char* text;
        size_t at;
        size_t erase;  // bytes erased at `at`, or else
        const char* typed;
        bool keeps;
    };
    const Case cases[] = {
        {"Some text here.\n", 7, 0, "Q", true},             // inside a word
        {"Some text here.\n", 9, 0, "xy", true},            // at a word's end
        {"Some text here.\n", 5, 2, "", true},              // erased from a word's start
        {"Qa line\n", 0, 0, "Q", true},                     // a line's text starting with a letter
        {"Q# Head\n", 1, 0, "Q", true},                     // next to a delimiter, after a letter
        {"Some text*\n", 9, 0, "Q", true},                  // and before one
        {"Foo\n---\n", 1, 0, "o", true},                    // a setext heading's text
        {"| ab | c |\n|---|---|\n| 1 | 2 |\n", 3, 0, "Q", true},  // a table cell
        {"# Head\n\nPara\n", 0, 0, "Q", false},             // a heading becomes a paragraph
        {"Q# Head\n", 0, 1, "", false},                     // and a paragraph a heading
        {"## foo ##\n", 9, 0, "Q", false},                  // the closing sequence becomes text
        {"<di foo\n", 3, 0, "v", false},                    // an HTML block opens
        {"- [xy] foo\n", 4, 1, "", false},                  // a task marker appears
        {"Some text\n", 2, 0, " ", true},                   // a word split
        {"Some text\n", 9, 0, " w", true},                  // a word begun at a line's end
        {"Some text\n", 4, 0, " ", false},                  // a space next to another
        {"Some | text\n", 11, 0, " w", false},              // maybe a table cell
        {"Some *text\n", 4, 0, "\n", false},                // not a letter
        {"Some text\n", 5, 4, "", false},                   // a whole word erased
        {"```\ncode\n```\n", 5, 0, "Q", false},             // not inline text
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        auto t = new_syntax_tree(Language::Markdown, TextChunks(text));
        ASSERT_TRUE(t && t->markdown());
        edit_as_buffer(*t, text, c.at, c.at + c.erase, c.typed);
        EXPECT_EQ(!t->markdown()->blocks_changed(), c.keeps) << c.text << " at " << c.at;
        EXPECT_EQ(reparse_is_whole(*t), !c.keeps) << c.text;
        reparse_syntax_tree(*t, TextChunks(text));
        EXPECT_EQ(signature(*t, text), fresh_signature(Language::Markdown, text)) << c.text << " at " << c.at;
        EXPECT_FALSE(t->markdown()->blocks_changed());
    }
}

// Mostly letters typed and erased anywhere in a document of every kind of block, some other
// text now and then, and a reparse after a few edits: the tree always equals a fresh parse.
TEST(Syntax, MarkdownRandomLetterEditsMatchAFreshParse) {
    const std::string start =
        "# Head ##\nPara line one\nlazy two\nSetext\n---\n> quote one\ncontinued lazy\n> > nested\n\n"
        "- item one\n  more item\n- [ ] task two\n- [x] done\n\n1. first\n2) second\n\n| a | b |\n|---|---|\n"
        "| cell | x |\n\n[ref]: /url \"title\"\n[xy] not a def\n\n<div>\nhtml here\n</div>\n\n<dix foo\n\n"
        "```code\nfenced text\n```\n\n    indented code\n\n***\nTerm\n===\nend *em* `c` [l](u)\n";
    const std::vector<std::string> letters = {"x", "Q", "ab", " ", "e ", " w"};
    const std::vector<std::string> others = {"#", "\n", "- ", "> ", "|", "[", "]", "<", "`", "*", "1. ", " ", "-"};
    std::mt19937 rng(77);
    std::string text = start;
    auto t = new_syntax_tree(Language::Markdown, TextChunks(text));
    ASSERT_TRUE(t);
    int kept_blocks = 0;
    int stopped = 0;
    for (int step = 0; step < 600; ++step) {
        const size_t a = rng() % (text.size() + 1);
        const int kind = rng() % 10;
        if (kind < 5) {
            edit_as_buffer(*t, text, a, a, letters[rng() % letters.size()]);
        } else if (kind < 8) {
            edit_as_buffer(*t, text, a, std::min(text.size(), a + 1 + rng() % 2), "");
        } else {
            edit_as_buffer(*t, text, a, a, others[rng() % others.size()]);
        }
        if (rng() % 3 == 0) continue;  // some edits wait for the next reparse
        kept_blocks += !t->markdown()->blocks_changed();
        // A reparse out of budget leaves the tree to take more edits and the next reparse.
        if (rng() % 4 == 0 && !reparse_syntax_tree(*t, TextChunks(text), std::chrono::microseconds{0})) {
            ++stopped;
            continue;
        }
        reparse_syntax_tree(*t, TextChunks::of(Pieces{text, 1 + rng() % 9}));
        ASSERT_EQ(signature(*t, text), fresh_signature(Language::Markdown, text)) << "step " << step << " text:\n" << text;
    }
    EXPECT_GT(kept_blocks, 50) << "many reparses should keep the block tree";
    EXPECT_GT(stopped, 10) << "some reparses should run out of budget";
}

// Inline trees take their shifts late, when read or kept: hundreds of edits before one reparse
// An inline tree is parsed when first read, which may come between edits and their reparse:
// it is then a tree of the edited text inside its host, except where an edit over the host
// left no block node of its own for it (none until the reparse places it), and the reparse
// still lands where a fresh parse does.
TEST(Syntax, MarkdownInlineTreesFirstReadBeforeAReparse) {
    const std::string base = "# Head *a*\n\nPara `b` here.\n> quote **c**\n\n| x | y |\n|---|---|\n| 1 | 2 |\n";
    struct Case {
        size_t at, erase;
        std::string_view typed;
    };
    const Case cases[] = {{0, 0, "Q"}, {12, 0, "Q"}, {12, 4, ""}, {17, 0, "*"}, {30, 0, "\n\n"},
                          {30, 8, ""}, {55, 0, "| z "}, {base.size(), 0, "\nTail *t*\n"}};
    for (const Case& c : cases) {
        std::string text = base;
        auto t = new_syntax_tree(Language::Markdown, TextChunks(text));
        ASSERT_TRUE(t && t->markdown());
        if (c.erase) {
            edit_syntax_tree(*t, deletion_edit(uint32_t(c.at), uint32_t(c.at + c.erase), point_at(text, c.at),
                                               point_at(text, c.at + c.erase)));
            text.erase(c.at, c.erase);
        }
        if (!c.typed.empty()) {
            const TSPoint start = point_at(text, c.at);
            text.insert(c.at, c.typed);
            edit_syntax_tree(*t, insertion_edit(uint32_t(c.at), uint32_t(c.typed.size()), start,
                                                point_at(text, c.at + c.typed.size())));
        }
        const MarkdownTree* md = t->markdown();
        for (size_t i = 0; i < md->inline_count(); ++i) {
            const auto [s, e] = md->inline_host_range(i);
            TSTree* tree = md->inline_tree(i, TextChunks(text));
            if (e < c.at || s > c.at + c.typed.size()) {
                ASSERT_TRUE(tree) << "host " << i << " clear of the edit at " << c.at;
            }
            if (!tree) continue;
            const TSNode root = ts_tree_root_node(tree);
            EXPECT_GE(ts_node_start_byte(root), s) << c.at;
            EXPECT_LE(ts_node_end_byte(root), e) << c.at;
        }
        reparse_syntax_tree(*t, TextChunks(text));
        EXPECT_EQ(signature(*t, text), fresh_signature(Language::Markdown, text)) << "edit at " << c.at;
    }
}

// (more than are kept pending) still leave every tree where a fresh parse puts it.
TEST(Syntax, ManyMarkdownEditsBeforeOneReparse) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "## H" + std::to_string(i) + "\n\nPara *a* `b` [c](d).\n\n| x |\n|---|\n| 1 |\n\n";
    auto t = new_syntax_tree(Language::Markdown, TextChunks(text));
    std::mt19937 rng(5);
    for (int step = 0; step < 300; ++step) {
        // Mostly near the start, so that most trees lie after the edits and move.
        const size_t a = rng() % 4 == 0 ? rng() % (text.size() + 1) : rng() % 40;
        const TSPoint start = point_at(text, a);
        text.insert(a, "x");
        edit_syntax_tree(*t, insertion_edit(uint32_t(a), 1, start, point_at(text, a + 1)));
        if (step == 150) {  // some trees catch up on the way, the others only at the reparse
            const MarkdownTree* md = t->markdown();
            for (size_t i = 0; i < md->inline_count(); i += 3) md->inline_tree(i, TextChunks(text));
        }
    }
    reparse_syntax_tree(*t, TextChunks(text));
    EXPECT_EQ(signature(*t, text), fresh_signature(Language::Markdown, text));
}

// Between reparses the host ranges follow every edit, wherever the edits go: letters typed and
// erased inside words of paragraphs here and there leave the blocks as they were, so the hosts
// must be where a fresh parse of the edited text puts them.
TEST(Syntax, MarkdownHostsFollowEditsBeforeAReparse) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "## H" + std::to_string(i) + "\n\nPara *a* `b`.\n\n| x |\n|---|\n| 1 |\n\n";
    auto t = new_syntax_tree(Language::Markdown, TextChunks(text));
    std::vector<size_t> words;  // the "P" of every "Para"
    for (size_t at = text.find("Para"); at != std::string::npos; at = text.find("Para", at + 1)) words.push_back(at);
    std::mt19937 rng(9);
    size_t word = 0;
    for (int step = 0; step < 200; ++step) {
        if (rng() % 4 == 0) word = rng() % words.size();  // typing moves elsewhere now and then
        const size_t a = words[word] + 1;
        const bool erase = text[a] == 'y' && rng() % 2;
        if (erase) {
            edit_syntax_tree(*t, deletion_edit(uint32_t(a), uint32_t(a + 1), point_at(text, a), point_at(text, a + 1)));
            text.erase(a, 1);
        } else {
            const TSPoint start = point_at(text, a);
            text.insert(a, "y");
            edit_syntax_tree(*t, insertion_edit(uint32_t(a), 1, start, point_at(text, a + 1)));
        }
        for (size_t w = word + 1; w < words.size(); ++w) words[w] = erase ? words[w] - 1 : words[w] + 1;
        auto fresh = new_syntax_tree(Language::Markdown, TextChunks(text));
        const MarkdownTree* md = t->markdown();
        const MarkdownTree* want = fresh->markdown();
        ASSERT_EQ(md->inline_count(), want->inline_count());
        for (size_t i = 0; i < md->inline_count(); ++i)
            ASSERT_EQ(md->inline_host_range(i), want->inline_host_range(i)) << "step " << step << " host " << i;
        EXPECT_EQ(md->first_inline_ending_after(uint32_t(a)), want->first_inline_ending_after(uint32_t(a)));
    }
    reparse_syntax_tree(*t, TextChunks(text));
    EXPECT_EQ(signature(*t, text), fresh_signature(Language::Markdown, text));
}

TEST(Syntax, BulkEditsReparseOnceAtTheEnd) {
    std::string text = "[1, 2, 3]\n";
    auto t = new_syntax_tree(Language::Json, TextChunks(text));
    std::string before = text;
    // Two edits applied back to back, one reparse.
    TSInputEdit e1{1, 2, 3, {0, 1}, {0, 2}, {0, 3}};
    text.replace(1, 1, "10");
    edit_syntax_tree(*t, e1);
    TSInputEdit e2{uint32_t(text.size() - 2), uint32_t(text.size() - 2), uint32_t(text.size() + 1),
                   {0, uint32_t(text.size() - 2)}, {0, uint32_t(text.size() - 2)},
                   {0, uint32_t(text.size() + 1)}};
    text.insert(text.size() - 2, ", 4");
    edit_syntax_tree(*t, e2);
    reparse_syntax_tree(*t, TextChunks(text));
    EXPECT_EQ(text, "[10, 2, 3, 4]\n");
    EXPECT_EQ(signature(*t, text), fresh_signature(Language::Json, text));
}

// Typing over the top heading re-nests every section after it, so the block tree changes to the
// document's end; the paragraphs there are the same text cut the same way and keep their inline
// trees, which leaves the reparse the edited line's host to parse.
TEST(Syntax, AHeadingTypedOverKeepsTheInlineTreesOfUnchangedParagraphs) {
    std::string text = "# Top\n\n";
    for (int i = 0; i < 30; ++i) text += "## H" + std::to_string(i) + "\n\nPara *a* `b` [c](d).\n> q **e**\n\n";
    ParserPtr parser(ts_parser_new());
    std::optional<MarkdownTree> md = MarkdownTree::parse(parser.get(), TextChunks(text), nullptr);
    ASSERT_TRUE(md);
    const TSPoint start = point_at(text, 0);
    text.insert(0, "Q");
    md->edit(insertion_edit(0, 1, start, point_at(text, 1)));
    MarkdownTree::Basis basis = md->basis();
    std::optional<MarkdownTree::Reparse> part = MarkdownTree::reparse(parser.get(), TextChunks(text), &basis);
    ASSERT_TRUE(part);
    EXPECT_GT(part->fresh.size(), 60u);  // the changed span runs to the end
    EXPECT_LE(std::ranges::count(part->fresh_reused, MarkdownTree::kParsed), 2);

    // The same edit the way the buffer makes it: the kept trees come out where a fresh parse has them.
    std::string again = text.substr(1);
    auto t = new_syntax_tree(Language::Markdown, TextChunks(again));
    replace(*t, again, 0, 0, "Q", 7);
    EXPECT_EQ(signature(*t, again), fresh_signature(Language::Markdown, again));
}

// A tree that keeps few inline trees drops them and parses them again as it is read, through
// edits that keep the blocks or change them and the reparses after them: every host still
// reads as a fresh parse has it, and no more trees are kept than allowed.
TEST(Syntax, DroppedMarkdownInlineTreesReadAsAFreshParse) {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "## H" + std::to_string(i) + "\n\nPara *a* `b` [c](d).\n> q **e**\n\n| x | y |\n|---|---|\n| 1 | 2 |\n\n";
    ParserPtr parser(ts_parser_new());
    std::optional<MarkdownTree> md = MarkdownTree::parse(parser.get(), TextChunks(text), nullptr);
    ASSERT_TRUE(md);
    constexpr size_t kKept = 6;
    md->set_kept_inline_trees(kKept);
    const auto inline_dump = [&](const MarkdownTree& t, size_t i) {
        std::string out;
        if (TSTree* tree = t.inline_tree(i, TextChunks(text))) dump(ts_tree_root_node(tree), out);
        return out;
    };
    std::mt19937 rng(11);
    const std::string typed[] = {"y", "yy", "*", "\n- ", "`", "\n\n", "|"};
    for (int step = 0; step < 120; ++step) {
        const size_t from = rng() % md->inline_count();
        for (size_t i = from; i < std::min(from + 9, md->inline_count()); ++i) (void)inline_dump(*md, i);

        const size_t a = rng() % (text.size() + 1);
        if (rng() % 4 == 0 && a < text.size()) {
            const std::string removed = text.substr(a, 1);
            const TSInputEdit e = deletion_edit(uint32_t(a), uint32_t(a + 1), point_at(text, a), point_at(text, a + 1));
            text.erase(a, 1);
            const TextChunks after(text);
            md->edit(e, &after, removed);
        } else {
            const std::string& ins = typed[rng() % std::size(typed)];
            const TSPoint start = point_at(text, a);
            text.insert(a, ins);
            const TextChunks after(text);
            md->edit(insertion_edit(uint32_t(a), uint32_t(ins.size()), start, point_at(text, a + ins.size())), &after);
        }
        for (size_t i = from; i < std::min(from + 9, md->inline_count()); ++i) (void)inline_dump(*md, i);
        if (rng() % 3 == 0) continue;  // more edits before the reparse

        std::optional<MarkdownTree> next = MarkdownTree::parse(parser.get(), TextChunks(text), &*md);
        ASSERT_TRUE(next);
        md = std::move(next);
        ParserPtr fresh_parser(ts_parser_new());
        std::optional<MarkdownTree> fresh = MarkdownTree::parse(fresh_parser.get(), TextChunks(text), nullptr);
        ASSERT_EQ(md->inline_count(), fresh->inline_count()) << "step " << step;
        for (size_t i = 0; i < md->inline_count(); ++i) {
            ASSERT_EQ(md->inline_host_range(i), fresh->inline_host_range(i)) << "step " << step << " host " << i;
            ASSERT_EQ(inline_dump(*md, i), inline_dump(*fresh, i)) << "step " << step << " host " << i;
        }
        EXPECT_LE(md->inline_trees_held(), kKept + 1) << "step " << step;
    }
}

}  // namespace
}  // namespace nembra::core
