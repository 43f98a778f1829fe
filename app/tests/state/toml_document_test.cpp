/*
 * Compares parse_toml_document with Python's tomllib and pins what that comparison leaves out. The
 * same documents go to the parser and, in one batch, to a Python script; each side turns its
 * result into a line of text, so canonical() and the script's canon() must change together. The
 * other tests check entry order, spans, item kinds, error messages and the rendered form of an
 * error. Spans are byte offsets into the text as given, with the end exclusive.
 */
#include "app/src/state/toml_document.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

#include "platform/src/run_helper.hpp"

namespace nembra::app::state {
namespace {

// ---- the oracle: Python's tomllib reads the same documents ----

std::string json_string(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (c < 0x20) out += fmt::format("\\u{:04x}", c);
                    else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The lead byte alone gives the length, and the continuation bytes are read without a
        // check, so the input must be well-formed UTF-8.
        std::size_t len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        std::uint32_t cp = c & (len == 4 ? 0x07 : len == 3 ? 0x0f : 0x1f);
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        if (cp >= 0x10000) {
            // JSON escapes hold 16 bits, so higher code points become a surrogate pair. U+1F600
            // leaves 0xf600 here: 0x3d in the upper ten bits gives d83d, and 0x200 in the lower
            // ten gives de00.
            cp -= 0x10000;
            out += fmt::format("\\u{:04x}\\u{:04x}", 0xd800 + (cp >> 10), 0xdc00 + (cp & 0x3ff));
        } else {
            out += fmt::format("\\u{:04x}", cp);
        }
        i += len;
    }
    return out + "\"";
}

// The prefix keeps types apart that would otherwise print alike: the integer 1 is i:1, the float
// 1.0 is f:1 and the string is s:"1".
std::string canonical(const TomlItem& item) {
    switch (item.kind) {
        case TomlItemKind::String: return "s:" + json_string(item.text);
        case TomlItemKind::Integer: return fmt::format("i:{}", item.integer);
        case TomlItemKind::Float:
            // Seventeen significant digits tell any two doubles apart. NaN gets a fixed word
            // because its printed form may carry a sign.
            return std::isnan(item.floating) ? "f:nan" : fmt::format("f:{:.17g}", item.floating);
        case TomlItemKind::Boolean: return item.boolean ? "b:true" : "b:false";
        // Dates and times are compared by kind only, as the script also answers d for them.
        case TomlItemKind::Datetime: return "d";
        case TomlItemKind::Array:
        // tomllib returns a plain list for both kinds of array and a dict for both kinds of table,
        // so the kinds are merged here and checked in a separate test.
        case TomlItemKind::ArrayOfTables: {
            std::string out = "[";
            for (std::size_t i = 0; i < item.elements.size(); ++i) out += (i ? "," : "") + canonical(item.elements[i]);
            return out + "]";
        }
        case TomlItemKind::Table:
        case TomlItemKind::InlineTable: {
            std::vector<const TomlEntry*> sorted;
            for (const auto& e : item.entries) sorted.push_back(&e);
            // The script sorts its keys by code point. Comparing UTF-8 bytes gives the same order,
            // so both sides list a table's keys alike.
            std::ranges::sort(sorted, [](auto* a, auto* b) { return a->key < b->key; });
            std::string out = "{";
            for (std::size_t i = 0; i < sorted.size(); ++i)
                out += (i ? "," : "") + json_string(sorted[i]->key) + ":" + canonical(sorted[i]->value);
            return out + "}";
        }
        case TomlItemKind::None: break;
    }
    // The script has no such form for a value, so an item of kind None shows up as a mismatch.
    return "?";
}

// Prints one line per document, in input order. canon() tests bool before int because Python's
// bool is a subclass of int, and True would otherwise print as i:True. Only TOMLDecodeError
// becomes ERR; another exception ends the script with a non-zero exit code, which the test asserts
// against.
constexpr const char* kOracle = R"(
import sys, json, tomllib, math, datetime
def canon(v):
    if isinstance(v, dict):
        return "{" + ",".join(json.dumps(k) + ":" + canon(v[k]) for k in sorted(v)) + "}"
    if isinstance(v, list): return "[" + ",".join(canon(x) for x in v) + "]"
    if isinstance(v, bool): return "b:" + ("true" if v else "false")
    if isinstance(v, int): return "i:" + str(v)
    if isinstance(v, float): return "f:nan" if math.isnan(v) else "f:" + format(v, ".17g")
    if isinstance(v, str): return "s:" + json.dumps(v)
    return "d"
for d in json.load(sys.stdin):
    try:
        print("OK " + canon(tomllib.loads(d)))
    except tomllib.TOMLDecodeError:
        print("ERR")
)";

// An unreadable file gives one empty document, not an error; the caller's check on the number of
// documents catches that.
std::vector<std::string> read_corpus() {
    std::ifstream in(std::string(NEMBRA_SOURCE_DIR) + "/app/tests/state/toml_corpus.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string all = ss.str();
    std::vector<std::string> docs;
    std::size_t from = 0;
    while (true) {
        std::size_t sep = all.find("====\n", from);
        // The text after the last separator counts as a document too, even when it is empty.
        docs.push_back(all.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
        if (sep == std::string::npos) break;
        from = sep + 5;
    }
    return docs;
}

// Small edits at random places, in characters that matter to TOML's grammar; ASCII only, and
// only ASCII bytes are removed, so every document stays UTF-8.
std::vector<std::string> mutations(const std::vector<std::string>& docs, std::size_t count) {
    static constexpr std::string_view kAlphabet = "[]{}=.,\"'#\n \t\\_-+:0123456789aeiflnrstuxzTZ";
    // The seed is fixed and the standard defines this generator's sequence, so the same corpus
    // gives the same mutations on every run.
    std::mt19937 rng(26);
    std::vector<std::string> out;
    while (out.size() < count) {
        std::string d = docs[rng() % docs.size()];
        std::size_t edits = 1 + rng() % 3;
        for (std::size_t k = 0; k < edits; ++k) {
            // The extra position lets an insertion land after the last byte. Erasing and replacing
            // do nothing there.
            std::size_t at = d.empty() ? 0 : rng() % (d.size() + 1);
            while (at < d.size() && (static_cast<unsigned char>(d[at]) & 0xc0) == 0x80) ++at;
            switch (rng() % 3) {
                case 0: d.insert(at, 1, kAlphabet[rng() % kAlphabet.size()]); break;
                case 1:
                    if (at < d.size() && static_cast<unsigned char>(d[at]) < 0x80) d.erase(at, 1);
                    break;
                default:
                    if (at < d.size() && static_cast<unsigned char>(d[at]) < 0x80) d[at] = kAlphabet[rng() % kAlphabet.size()];
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

TEST(TomlDocument, AcceptsAndReadsWhatTomllibDoes) {
    auto python = platform::find_program("python3");
    if (!python) GTEST_SKIP() << "python3 is not installed";
    std::vector<std::string> docs = read_corpus();
    ASSERT_GT(docs.size(), 100u);
    // mutations() returns its own vector before the first push_back, so growing docs does not
    // disturb the loop.
    for (auto& m : mutations(docs, 6000)) docs.push_back(std::move(m));
    // The mutation alphabet has no carriage return, no DEL and no control characters besides tab
    // and line feed, so these cases are added by hand.
    docs.push_back("a = 1 # control \x01 in a comment\n");
    docs.push_back("a = \"DEL \x7f in a string\"\n");
    docs.push_back("a = 1\rb = 2\n");
    docs.push_back("a = 1\r\nb = \"\"\"x\r\ny\"\"\"\r\n");

    std::string input = "[";
    for (std::size_t i = 0; i < docs.size(); ++i) input += (i ? "," : "") + json_string(docs[i]);
    input += "]";
    platform::HelperRequest request;
    request.program = *python;
    // Passing the script as an argument leaves standard input free for the documents.
    request.args = {"-c", kOracle};
    request.input = input;
    request.capture_output = true;
    request.time_limit = std::chrono::seconds(60);
    auto result = platform::run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    ASSERT_EQ(result->exit_code, 0) << result->error_output;

    std::istringstream lines(result->output);
    std::string expected;
    std::size_t compared = 0;
    for (const auto& doc : docs) {
        // Documents and output lines are paired by position alone, so a missing line ends the test
        // at once.
        ASSERT_TRUE(std::getline(lines, expected));
        auto parsed = parse_toml_document(doc);
        // Python's integers have no limit; TOML's are 64-bit, which tomllib does not enforce.
        if (!parsed && parsed.error().message == "value is out of range" && expected != "ERR") continue;
        // For a refused document only the refusal is compared, not the wording of the error.
        std::string ours = parsed ? "OK " + canonical(parsed->root) : "ERR";
        EXPECT_EQ(ours, expected) << "document:\n" << doc << (parsed ? "" : "\nour error: " + parsed.error().message);
        ++compared;
    }
    // Bounds the out-of-range skips above: of 6200 documents, more than 5580 must really have been
    // compared.
    EXPECT_GT(compared, docs.size() * 9 / 10);
}

// ---- spans, order and kinds ----

std::string_view at(const TomlDocument& doc, const std::optional<TomlSpan>& span) {
    // The result points into doc.text, so the document must outlive it. A missing span turns into
    // a word that shows up in the failure message.
    if (!span) return "<none>";
    return std::string_view(doc.text).substr(span->start, span->end - span->start);
}

TEST(TomlDocument, KeepsDocumentOrderSpansAndKinds) {
    auto doc = parse_toml_document(
        "zeta = 1\n"
        "alpha = \"héllo\"  # c\n"
        "[t.inner]\n"
        "x = [1, {y = 2}]\n"
        "[[list]]\n"
        "k = 1979-05-27\n");
    ASSERT_TRUE(doc) << doc.error().message;
    const auto& root = doc->root.entries;
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root[0].key, "zeta");
    EXPECT_EQ(root[1].key, "alpha");
    EXPECT_EQ(root[2].key, "t");
    EXPECT_EQ(root[3].key, "list");
    // A string's span includes its quotes but not the comment or the spaces around it.
    EXPECT_EQ(at(*doc, root[1].value.span), "\"héllo\"");
    EXPECT_EQ(at(*doc, root[1].key_span), "alpha");
    // `t` was only implied by the header of `t.inner`; that header is the inner table's span.
    EXPECT_EQ(root[2].value.kind, TomlItemKind::Table);
    EXPECT_FALSE(root[2].value.span);
    const TomlItem& inner = root[2].value.entries[0].value;
    EXPECT_EQ(at(*doc, inner.span), "[t.inner]");
    const TomlItem& x = inner.entries[0].value;
    EXPECT_EQ(x.kind, TomlItemKind::Array);
    EXPECT_EQ(at(*doc, x.span), "[1, {y = 2}]");
    EXPECT_EQ(x.elements[1].kind, TomlItemKind::InlineTable);
    EXPECT_EQ(at(*doc, x.elements[1].span), "{y = 2}");
    EXPECT_EQ(root[3].value.kind, TomlItemKind::ArrayOfTables);
    // An element of an array of tables takes the header that opened it as its span.
    EXPECT_EQ(at(*doc, root[3].value.elements[0].span), "[[list]]");
    const TomlItem& k = root[3].value.elements[0].entries[0].value;
    EXPECT_EQ(k.kind, TomlItemKind::Datetime);
    EXPECT_EQ(k.text, "1979-05-27");
}

TEST(TomlDocument, SpansCountTheByteOrderMark) {
    // The literal is split because a is a hexadecimal digit and would be read as part of the \xBF
    // escape.
    auto doc = parse_toml_document("\xEF\xBB\xBF" "a = 1\n");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root.entries[0].key, "a");
    // The mark takes three bytes, so the key covers byte 3 and ends before byte 4.
    EXPECT_EQ(doc->root.entries[0].key_span, (TomlSpan{3, 4}));
}

TEST(TomlDocument, RefusesDuplicatesWithTheSecondKeysSpan) {
    struct Case {
        std::string text;
        std::string message;
        // The source text the error's span must cut out, as written: 'b' keeps its quotes although
        // the message names the key without them.
        std::string_view spanned;
    };
    const Case cases[] = {
        {"a = 1\na = 2\n", "duplicate key `a` in document root", "a"},
        {"[t]\nb = 1\n'b' = 2\n", "duplicate key `b` in table `t`", "'b'"},
        {"[t]\n[t]\n", "duplicate key `t` in document root", "t"},
        {"[a.b]\n[a.b]\n", "duplicate key `b` in table `a`", "b"},
        {"a = 1\na.b = 2\n", "dotted key `a` attempted to extend non-table type (integer)", "a"},
        {"a = {b = 1}\n[a.c]\n", "dotted key `a` attempted to extend non-table type (inline table)", "a"},
        {"[a.b]\n[a]\nb.c = 1\n", "duplicate key `b`", "b"},
        {"a = 99999999999999999999\n", "value is out of range", "99999999999999999999"},
    };
    for (const auto& c : cases) {
        auto doc = parse_toml_document(c.text);
        ASSERT_FALSE(doc) << c.text;
        EXPECT_EQ(doc.error().message, c.message) << c.text;
        ASSERT_TRUE(doc.error().span) << c.text;
        EXPECT_EQ(c.text.substr(doc.error().span->start, doc.error().span->end - doc.error().span->start), c.spanned);
        EXPECT_EQ(doc.error().text, c.text);
        EXPECT_TRUE(doc.error().keys.empty());
    }
}

TEST(TomlDocument, RefusesNestingPastTheLimitWithoutRecursingIntoIt) {
    // Turning every second character into a dot gives a header of 50001 one-letter keys; the last
    // character becomes a dot as well, hence the closing a below.
    std::string deep_header = "[" + std::string(100000, 'a');
    for (std::size_t i = 2; i < deep_header.size(); i += 2) deep_header[i] = '.';
    deep_header += "a]\n";
    // No bracket is ever closed, yet the limit must be the error reported.
    std::string deep_array = "a = " + std::string(100000, '[') + "\n";
    for (const auto& text : {deep_header, deep_array}) {
        auto doc = parse_toml_document(text);
        ASSERT_FALSE(doc);
        EXPECT_EQ(doc.error().message, "recursion limit exceeded");
    }
}

// ---- rendering ----

TEST(TomlDocument, RendersErrorsWithTheLineAndCarets) {
    struct Case {
        TomlDocumentError error;
        std::string rendered;
    };
    // Twelve lines give a two-digit line number, which widens the gutter by one column. The last
    // line ends in a quoted x and a line feed, so size - 4 is the opening quote and size - 1 lies
    // just past the closing one.
    std::string twelve;
    for (int i = 1; i <= 11; ++i) twelve += fmt::format("k{} = {}\n", i, i);
    twelve += "k12 = \"x\"\n";
    // With a span, the source line is drawn and the keys are left out, as in the first case: byte
    // 10 is column 11, with three carets for three bytes. Without a span, the keys are joined by
    // dots after the message.
    const Case cases[] = {
        {{"invalid type: string \"1\", expected u32", TomlSpan{10, 13}, {"version"}, "version = \"1\"\n"},
         "TOML parse error at line 1, column 11\n"
         "  |\n"
         "1 | version = \"1\"\n"
         "  |           ^^^\n"
         "invalid type: string \"1\", expected u32\n"},
        // At the very end of a text without a final line feed: one column past the last.
        {{"m", TomlSpan{5, 5}, {}, "a = 1"},
         "TOML parse error at line 1, column 6\n  |\n1 | a = 1\n  |      ^\nm\n"},
        {{"m", TomlSpan{twelve.size() - 4, twelve.size() - 1}, {}, twelve},
         "TOML parse error at line 12, column 7\n   |\n12 | k12 = \"x\"\n   |       ^^^\nm\n"},
        // Columns count characters, not bytes.
        {{"m", TomlSpan{7, 8}, {}, "a = \"é\" x\n"}, "TOML parse error at line 1, column 7\n  |\n1 | a = \"é\" x\n  |       ^\nm\n"},
        {{"missing field `root`", std::nullopt, {"explorer", "surface"}, "x"}, "missing field `root`\nin `explorer.surface`\n"},
        {{"m", std::nullopt, {}, std::nullopt}, "m\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(render_toml_document_error(c.error), c.rendered);
}

}  // namespace
}  // namespace nembra::app::state
