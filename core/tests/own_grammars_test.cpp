// Our own grammars (third_party/grammars/<name>/): every corpus sample parses cleanly through the
// grammar library to the tree its corpus expects, and no generated parser is older than its
// grammar.js.
#include <gtest/gtest.h>
#include <tree_sitter/api.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/src/grammars.hpp"
#include "platform/src/digest.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;

// Each folder name directly below this root doubles as the name given to grammar_by_name, so
// renaming a folder without renaming the library entry makes the lookup in the tests fail.
const fs::path kGrammarRoot = fs::path(NEMBRA_SOURCE_DIR) / "third_party" / "grammars";

// Binary mode keeps every byte as stored, which the digest comparison depends on. A file that
// cannot be opened reads as an empty string, not an error, so callers notice it through a failed
// comparison or a zero sample count.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Folders holding a grammar.js of our own, sorted.
std::vector<std::string> own_grammar_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kGrammarRoot))
        if (entry.is_directory() && fs::exists(entry.path() / "grammar.js"))
            names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no specified order; sorting makes the order of the
    // checks, and so of any failures, repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// The input has no line breaks at either end, while the expected tree is kept raw, blank lines
// included, and has to go through normalise_tree before it is compared.
struct Sample {
    std::string name;
    std::string input;
    std::string expected;  // the S-expression below the `---` line
};

// Three or more of the character and nothing else: "=====" counts, "==" and an empty line do not.
// A trailing space or CR also disqualifies the line.
bool is_rule(const std::string& line, char c) {
    return line.size() >= 3 && line.find_first_not_of(c) == std::string::npos;
}

// The corpus format: a `===` line, the sample's name, a `===` line, the input, a `---` line, the
// expected tree. The input is everything between, less the line breaks at either end.
std::vector<Sample> read_corpus(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<Sample> samples;
    // The bound keeps lines[i + 2] in range. A line that does not start a header is stepped over
    // singly, so stray text before the first sample is ignored.
    for (size_t i = 0; i + 2 < lines.size();) {
        if (!is_rule(lines[i], '=') || !is_rule(lines[i + 2], '=')) {
            ++i;
            continue;
        }
        Sample s{lines[i + 1], {}, {}};
        size_t j = i + 3;
        // The first line made up of three or more dashes ends the input, so a sample cannot
        // contain such a line itself. Without one, the input runs to the end of the text and the
        // expected tree stays empty.
        for (; j < lines.size() && !is_rule(lines[j], '-'); ++j) s.input += lines[j] + "\n";
        while (!s.input.empty() && s.input.back() == '\n') s.input.pop_back();
        const size_t first = s.input.find_first_not_of('\n');
        // Input made only of line breaks is already empty here, so the search finds nothing and
        // the erase removes zero characters.
        s.input.erase(0, first == std::string::npos ? s.input.size() : first);
        // The increment steps over the dash line. A lone `===` line does not end the tree; a
        // second one two lines further on is needed, the same test that opens a sample.
        for (++j; j < lines.size() && !(is_rule(lines[j], '=') && j + 2 < lines.size() &&
                                        is_rule(lines[j + 2], '='));
             ++j)
            s.expected += lines[j] + "\n";
        samples.push_back(std::move(s));
        // j rests on the next header's first line, or past the end of the lines, which stops the
        // outer loop.
        i = j;
    }
    return samples;
}

// Field labels dropped, white space collapsed, so a corpus tree compares with ts_node_string.
std::string normalise_tree(const std::string& tree) {
    // Worked example: "(y name: (z))" builds up to "(y name:", is cut back to "(y ", and ends as
    // "(y (z))".
    std::string out;
    for (size_t i = 0; i < tree.size(); ++i) {
        char c = tree[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A run of white space becomes one space, and none is written at the start or right
            // after an opening bracket, so indentation and line breaks in a corpus tree do not
            // matter.
            if (!out.empty() && out.back() != ' ' && out.back() != '(') out += ' ';
            continue;
        }
        if (c == ')' && !out.empty() && out.back() == ' ') out.pop_back();
        out += c;
        // "name: (" becomes "(".
        if (c == ':' && i + 1 < tree.size() && tree[i + 1] == ' ') {
            // k starts at the colon and walks back over letters, digits and underscores to the
            // label's start. The space before the label survives as the separator, and the one
            // after the colon is skipped.
            size_t k = out.size() - 1;
            while (k > 0 && (std::isalnum(static_cast<unsigned char>(out[k - 1])) || out[k - 1] == '_')) --k;
            out.erase(k);
            ++i;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

using ParserPtr = std::unique_ptr<TSParser, decltype(&ts_parser_delete)>;
using TreePtr = std::unique_ptr<TSTree, decltype(&ts_tree_delete)>;

// The returned tree stands on its own: the parser is freed on return and the tree keeps no
// reference to the text. If the language is refused, the expectation fails but parsing still runs
// and yields null, so the corpus tests assert on the result before using it.
TreePtr parse(const TSLanguage* lang, const std::string& text) {
    ParserPtr parser(ts_parser_new(), ts_parser_delete);
    EXPECT_TRUE(ts_parser_set_language(parser.get(), lang));
    return TreePtr(ts_parser_parse_string(parser.get(), nullptr, text.data(),
                                          static_cast<uint32_t>(text.size())),
                   ts_tree_delete);
}

// ts_node_string hands over a heap string that the caller must release with free, hence the owning
// pointer around it until the copy is made.
std::string sexp(TSNode node) {
    std::unique_ptr<char, decltype(&free)> s(ts_node_string(node), free);
    return s.get();
}

// The first ERROR or MISSING node, as "kind at byte N", or empty when there is none.
std::string first_fault(TSNode node) {
    if (ts_node_is_error(node)) return "ERROR at byte " + std::to_string(ts_node_start_byte(node));
    if (ts_node_is_missing(node))
        return std::string("MISSING ") + ts_node_type(node) + " at byte " +
               std::to_string(ts_node_start_byte(node));
    // ts_node_child also visits anonymous nodes, so a missing punctuation token is found too.
    // Parents are checked before their children, and the search stops at the first fault in
    // document order.
    for (uint32_t i = 0; i < ts_node_child_count(node); ++i) {
        std::string f = first_fault(ts_node_child(node, i));
        if (!f.empty()) return f;
    }
    return {};
}

std::string sha256_hex(const std::string& data) {
    const std::string md = platform::digest_of(platform::DigestKind::Sha256, data);
    EXPECT_EQ(md.size(), 32u);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const char c : md) {
        // char may be signed, so without the cast a byte such as 0x9c would give a negative index.
        // With it, 0x9c yields '9' and then 'c'; 32 bytes become 64 lower-case digits.
        hex += kHex[static_cast<unsigned char>(c) >> 4];
        hex += kHex[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

TEST(OwnGrammars, CorpusSamplesParseToTheirExpectedTrees) {
    for (const auto& name : own_grammar_names()) {
        const TSLanguage* lang = grammar_by_name(name);
        ASSERT_NE(lang, nullptr) << name << " is not in the grammar library";
        // Counts samples over all corpus files of the grammar. Without the check after the loop,
        // an empty folder or files the reader finds no header in would pass unnoticed.
        size_t count = 0;
        for (const auto& file : fs::directory_iterator(kGrammarRoot / name / "test" / "corpus")) {
            for (const auto& sample : read_corpus(read_file(file.path()))) {
                SCOPED_TRACE(name + ": " + sample.name);
                ++count;
                TreePtr tree = parse(lang, sample.input);
                ASSERT_NE(tree, nullptr);
                TSNode root = ts_tree_root_node(tree.get());
                // Checked apart from the tree comparison because it reports the byte position, and
                // because a sample whose expected tree itself contains an error node must fail as
                // well.
                EXPECT_EQ(first_fault(root), "");
                // Both sides lose their field labels, so this compares node kinds and nesting, not
                // field names.
                EXPECT_EQ(normalise_tree(sexp(root)), normalise_tree(sample.expected));
            }
        }
        EXPECT_GT(count, 0u) << name << " has no corpus samples";
    }
}

// Every sample again with CR LF line breaks: the trees keep their shape and stay clean.
TEST(OwnGrammars, CorpusSamplesParseWithCrLfLineBreaks) {
    for (const auto& name : own_grammar_names()) {
        const TSLanguage* lang = grammar_by_name(name);
        ASSERT_NE(lang, nullptr);
        for (const auto& file : fs::directory_iterator(kGrammarRoot / name / "test" / "corpus")) {
            for (const auto& sample : read_corpus(read_file(file.path()))) {
                SCOPED_TRACE(name + ": " + sample.name);
                std::string crlf;
                // "a\nb" becomes "a\r\nb". The byte offsets shift, but the S-expression holds
                // none, so the same expected tree applies.
                for (char c : sample.input) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                TreePtr tree = parse(lang, crlf);
                ASSERT_NE(tree, nullptr);
                TSNode root = ts_tree_root_node(tree.get());
                EXPECT_EQ(first_fault(root), "");
                EXPECT_EQ(normalise_tree(sexp(root)), normalise_tree(sample.expected));
            }
        }
    }
}

// The generated src/ carries the SHA-256 of the grammar.js it was generated from; a grammar.js
// edited without regenerating no longer matches it.
TEST(OwnGrammars, GeneratedParsersAreNotStale) {
    for (const auto& name : own_grammar_names()) {
        SCOPED_TRACE(name);
        const fs::path dir = kGrammarRoot / name;
        ASSERT_TRUE(fs::exists(dir / "src" / "grammar.json"));
        ASSERT_TRUE(fs::exists(dir / "src" / "parser.c"));
        // The stamp must be the bare digest in lower case; only trailing white space is tolerated.
        // A missing stamp reads as empty and cannot equal 64 digits.
        std::string stamp = read_file(dir / "src" / "grammar.js.sha256");
        while (!stamp.empty() && std::isspace(static_cast<unsigned char>(stamp.back()))) stamp.pop_back();
        // The digest covers the raw bytes, so even a change of line endings in grammar.js counts
        // as an edit.
        EXPECT_EQ(stamp, sha256_hex(read_file(dir / "grammar.js")))
            << "grammar.js changed since generation: run scripts/generate-grammar " << name;
    }
}

// The shapes the outline and highlight queries are written against compile for their grammars
// (the query compiler rejects unknown nodes and fields and impossible structures) and match a
// sample.
TEST(OwnGrammars, QueryShapesCompileAndMatch) {
    // A null first_name means the query only has to compile; its sample is then never parsed.
    struct Case {
        const char* grammar;
        const char* query;
        const char* sample;
        const char* first_name;  // the text of the first @name capture
    };
    // Adjacent literals join into one query string holding several patterns. In the cmake entry
    // the "." anchors the capture to the first argument, so "function(f a)" gives "f" and not "a".
    const Case cases[] = {
        {"ini", "(section (section_name (text) @name)) @definition.module (setting (setting_name) @name) @definition.key",
         "[core]\nkey = v\n", "core"},
        {"http", "(request method: (method) @name) @definition.function "
                 "(header name: (header_name) \":\" value: (value (variable name: (identifier)))) "
                 "(external_body path: (path)) (variable_declaration name: (identifier) \"=\")",
         "### t\nPOST /a HTTP/1.1\nX: {{v}}\n\n< ./b.json\n", "POST"},
        {"cmake", "(function_def (function_command (argument_list . (argument) @name))) @definition.function "
                  "(macro_def (macro_command (argument_list . (argument) @name))) @definition.function "
                  "(block_def (block_command \"block\" @name)) @definition.module "
                  "(normal_command name: (identifier) (argument_list (argument (unquoted_argument)))) "
                  "(variable_ref [\"${\" \"$ENV{\" \"$CACHE{\"] (variable) \"}\") "
                  "(generator_expression \"$<\" (generator_text) \":\" \">\") "
                  "(if_condition (if_command \"if\") (elseif_command \"elseif\") (else_command \"else\") (endif_command \"endif\")) "
                  "[(line_comment) (bracket_comment) (bracket_argument) (escape_sequence) (quoted_argument)]",
         "function(f a)\nendfunction()\n", "f"},
        {"windows_resource", "(resource_declaration (resource_identifier) @name) @definition.constant "
                             "(resource_declaration type: (resource_type \"DIALOGEX\")) "
                             "(statement keyword: \"LTEXT\" (arguments (string_literal (escape_sequence)) \",\")) "
                             "(block [\"BEGIN\" \"{\"] [\"END\" \"}\"]) "
                             "(preproc_include \"#include\" path: (_)) (preproc_directive directive: (directive_name)) "
                             "(binary_expression \"|\") (unary_expression \"NOT\") [(comment) (number_literal) (identifier)]",
         "IDD_A DIALOGEX 0, 0, 1, 1\nBEGIN\n LTEXT \"a\\n\", -1\nEND\n", "IDD_A"},
        {"gitignore", "(pattern (negation) (pattern_text) (directory_separator) (wildcard) (globstar) (any_char) "
                      "(escape_sequence) (bracket_expression \"[\" (bracket_negation) (bracket_char) (bracket_range) "
                      "(character_class) \"]\")) (comment)",
         "!a/*\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grammar);
        const TSLanguage* lang = grammar_by_name(c.grammar);
        ASSERT_NE(lang, nullptr);
        uint32_t error_offset = 0;
        TSQueryError error = TSQueryErrorNone;
        std::unique_ptr<TSQuery, decltype(&ts_query_delete)> query(
            ts_query_new(lang, c.query, static_cast<uint32_t>(std::strlen(c.query)), &error_offset, &error),
            ts_query_delete);
        // ts_query_new returns null on failure and sets the byte offset, from which up to 40
        // characters of the query are printed.
        ASSERT_NE(query, nullptr) << "query error " << error << " at byte " << error_offset << ": "
                                  << std::string_view(c.query).substr(error_offset, 40);
        if (!c.first_name) continue;
        const std::string sample = c.sample;
        TreePtr tree = parse(lang, sample);
        std::unique_ptr<TSQueryCursor, decltype(&ts_query_cursor_delete)> cursor(ts_query_cursor_new(),
                                                                                 ts_query_cursor_delete);
        ts_query_cursor_exec(cursor.get(), query.get(), ts_tree_root_node(tree.get()));
        std::string first;
        TSQueryMatch match;
        // Matches without a @name capture are passed over. If none has one, first stays empty and
        // the comparison below fails.
        while (first.empty() && ts_query_cursor_next_match(cursor.get(), &match)) {
            for (uint16_t i = 0; i < match.capture_count; ++i) {
                uint32_t len = 0;
                const char* name = ts_query_capture_name_for_id(query.get(), match.captures[i].index, &len);
                // The capture name comes with an explicit length, so it is compared as a view of
                // that length.
                if (std::string_view(name, len) != "name") continue;
                TSNode n = match.captures[i].node;
                // Node positions are byte offsets into the sample: in "[core]" the name spans 1 to
                // 5, so four bytes are taken.
                first = sample.substr(ts_node_start_byte(n), ts_node_end_byte(n) - ts_node_start_byte(n));
                break;
            }
        }
        EXPECT_EQ(first, c.first_name);
    }
}

TEST(OwnGrammars, CorpusReaderSplitsSamples) {
    // The two samples differ on purpose: rules of three and five characters, blank lines around
    // the first input and none around the second, and a field label in the second tree.
    const std::string text =
        "===\nfirst\n===\n\na = 1\n\n---\n\n(document (x))\n\n"
        "=====\nsecond\n=====\nb\n---\n(y name: (z))\n";
    auto samples = read_corpus(text);
    // Must stop the test on a mismatch, since the lines below index both samples.
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].name, "first");
    EXPECT_EQ(samples[0].input, "a = 1");
    EXPECT_EQ(normalise_tree(samples[0].expected), "(document (x))");
    EXPECT_EQ(samples[1].input, "b");
    EXPECT_EQ(normalise_tree(samples[1].expected), "(y (z))");
}

}  // namespace
}  // namespace nembra::core
