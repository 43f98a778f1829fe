/*
 * Runs the grep worker over files written to temporary directories and checks the matches, the
 * count of files left unsearched and the failure texts it sends back. Most tests go through
 * run_grep, which drains the worker's channel to its end and sorts the matches, so they can
 * compare plain lists; the cancel test reads the channel itself. The search by blocks of lines is
 * held against a search of the same pattern line by line. The rule that admits a pattern to block
 * search and the UTF-8 check that takes text in pieces are also tested directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/src/grep/block_search_rule.hpp"
#include "core/src/grep/grep_worker.hpp"
#include "core/src/grep/utf8_stream_check.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What one search sent. An empty done or failed means that no such message came, which is how the
// tests tell a finished search from a failed one.
struct Outcome {
    std::vector<GrepMatch> matches;
    std::optional<uint64_t> done;
    std::optional<std::string> failed;
};

// Runs one search to its end, collecting every message.
Outcome run_grep(const std::string& pattern, const fs::path& root, GrepOptions options = {}) {
    PickerWorkerHandle<GrepMatch> handle = spawn_grep_worker(pattern, root, options, 7);
    Outcome out;
    for (;;) {
        // Any receive error ends the loop, be it a closed channel or ten seconds without a
        // message. A stalled worker therefore shows up as an Outcome with done unset.
        auto message = handle.receiver.recv_for(10s);
        if (!message) break;
        if (auto* b = std::get_if<PickerBatch<GrepMatch>>(&*message)) {
            EXPECT_EQ(b->generation, 7u);
            EXPECT_FALSE(b->results.empty());
            EXPECT_LE(b->results.size(), kGrepBatch);
            for (GrepMatch& m : b->results) out.matches.push_back(std::move(m));
        } else if (auto* d = std::get_if<PickerDone>(&*message)) {
            out.done = d->count;
        } else {
            out.failed = std::get<PickerFailed>(*message).text;
        }
    }
    // Gives a fixed order however the files were visited. Path and line number are enough as a key
    // because a line is reported once, with its leftmost match.
    std::ranges::sort(out.matches, {}, [](const GrepMatch& m) { return std::pair(m.path, m.line_number); });
    return out;
}

std::string rel(const GrepMatch& m, const testing::TempDir& dir) {
    return fs::path(m.path).lexically_relative(dir.path()).string() + ":" + std::to_string(m.line_number) + ":" +
           m.line_text;
}

TEST(GrepWorker, SearchesTextFilesAndCountsWhatItCannotRead) {
    testing::TempDir dir;
    dir.write(".gitignore", "ignored.txt\n");
    dir.write("ignored.txt", "needle\n");
    dir.write("crlf.txt", "a needle\r\nNEEDLE b\r\nnone\r\n");
    dir.write("bad.txt", "needle\n\xff\n");  // invalid UTF-8 on a later line: the whole file goes
    // The NUL is appended on its own, since a string built from a literal would end before it.
    std::string binary = "needle\n";
    binary += '\0';
    dir.write("bin.dat", binary);
    fs::create_directories(dir / "sub");
    dir.write("sub/deep.txt", "x\nneedle");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("crlf.txt", dir / "link.txt"));
    // File modes do not keep a privileged process out, so the locked file is made, and counted
    // below, only when the process is an ordinary one.
    const bool can_lock_out = !platform::test_support::process_is_privileged();
    if (can_lock_out) {
        dir.write("locked.txt", "needle\n");
        NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_unreadable(dir / "locked.txt"));
    }


    Outcome o = run_grep("needle", dir.path());
    ASSERT_FALSE(o.failed) << *o.failed;
    std::vector<std::string> got;
    for (const GrepMatch& m : o.matches) got.push_back(rel(m, dir));
    // The ignored file and the symbolic link give no matches and do not raise the count below
    // either. The first line of bad.txt would match, but its later bad byte drops the file as a
    // whole.
    EXPECT_EQ(got, (std::vector<std::string>{"crlf.txt:1:a needle", "crlf.txt:2:NEEDLE b", "sub/deep.txt:2:needle"}));
    EXPECT_EQ(o.done, can_lock_out ? 3u : 2u);  // bad.txt, bin.dat and locked.txt
    EXPECT_EQ(o.matches[0].match_start, 2u);
    EXPECT_EQ(o.matches[0].match_end, 8u);

    // Each option changes the list in its own way: without recursion sub/deep.txt goes,
    // show_ignored brings in ignored.txt, and case sensitivity drops "NEEDLE b".
    GrepOptions flat;
    flat.recursive = false;
    flat.show_ignored = true;
    flat.case_sensitive = true;
    got.clear();
    // The loop binds to a member of the returned Outcome, which keeps that temporary alive until
    // the loop ends.
    for (const GrepMatch& m : run_grep("needle", dir.path(), flat).matches) got.push_back(rel(m, dir));
    EXPECT_EQ(got, (std::vector<std::string>{"crlf.txt:1:a needle", "ignored.txt:1:needle"}));
}

// Match offsets are bytes within the line, not characters: "größe" has five letters but ends at 7.
struct LineCase {
    const char* name;
    std::string content;
    std::string pattern;
    GrepOptions options;
    // line number, text, match start and end of each match
    std::vector<std::tuple<uint64_t, std::string, uint64_t, uint64_t>> expected;
};

TEST(GrepWorker, LinesAndMatches) {
    // The alternation case needs the pattern grouped before word boundaries go round it:
    // \bfoo|bar\b would also match in "foobar".
    GrepOptions word;
    word.whole_word = true;
    GrepOptions exact;
    exact.case_sensitive = true;
    const std::vector<LineCase> cases = {
        {"cr lf ends a line", "x\r\ny", ".", {}, {{1, "x", 0, 1}, {2, "y", 0, 1}}},
        {"a lone cr stays", "x\ry", "x", {}, {{1, "x\ry", 0, 1}}},
        {"a last cr without lf stays", "x\r", "x", {}, {{1, "x\r", 0, 1}}},
        {"no empty last line", "a\nb\n", "^", {}, {{1, "a", 0, 0}, {2, "b", 0, 0}}},
        {"empty lines match the empty pattern", "\n\nz", "^", {}, {{1, "", 0, 0}, {2, "", 0, 0}, {3, "z", 0, 0}}},
        {"leftmost of several", "ab ab ab", "ab", {}, {{1, "ab ab ab", 0, 2}}},
        {"a byte-order mark counts", "\xEF\xBB\xBFkey", "key", {}, {{1, "\xEF\xBB\xBFkey", 3, 6}}},
        {"case folded by default", "Name\nNAME", "name", {}, {{1, "Name", 0, 4}, {2, "NAME", 0, 4}}},
        {"case kept when asked", "Name\nname", "name", exact, {{2, "name", 0, 4}}},
        {"whole word wraps an alternation", "foo\nbar\nfoobar", "foo|bar", word, {{1, "foo", 0, 3}, {2, "bar", 0, 3}}},
        {"unicode word boundaries", "größe\ngrößer", "größe", word, {{1, "größe", 0, 7}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        dir.write("f.txt", c.content);
        Outcome o = run_grep(c.pattern, dir.path(), c.options);
        // Zero means the one file was searched and not skipped, so an empty list of matches can
        // only come from the pattern.
        EXPECT_EQ(o.done, 0u);
        std::vector<std::tuple<uint64_t, std::string, uint64_t, uint64_t>> got;
        for (const GrepMatch& m : o.matches) got.emplace_back(m.line_number, m.line_text, m.match_start, m.match_end);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(GrepWorker, BinaryAndEncodingChecksCoverTheWholeFile) {
    testing::TempDir dir;
    // "hit\n" takes 4 bytes and the filler 8187, so the NUL is the last byte of the first 8 KiB
    // and the file counts as binary.
    std::string nul_in_sniff(8191 - 4, 'a');  // the NUL at offset 8191
    nul_in_sniff += '\0';
    dir.write("nul8191.txt", "hit\n" + nul_in_sniff);
    // One filler byte more puts the NUL at offset 8192, just past the part that is sniffed, and
    // the file is searched as text.
    std::string nul_after(8192 - 4, 'a');
    nul_after += '\0';
    dir.write("nul8192.txt", "hit\n" + nul_after);
    // A two-byte character cut by the 32 KiB piece boundary is valid text.
    std::string straddle(kGrepPieceBytes - 1 - 4, 'b');
    // The first line and the filler fill all but one byte of the piece, so é has its first byte at
    // offset 32767 and its second at 32768.
    dir.write("straddle.txt", "hit\n" + straddle + "\xC3\xA9\nhit é");
    // The text ends after the first byte of a two-byte character, so both of its hits are dropped
    // and the file is counted with nul8191.txt.
    dir.write("truncated.txt", "hit\nhit\xC3");
    Outcome o = run_grep("hit", dir.path());
    std::vector<std::string> got;
    for (const GrepMatch& m : o.matches) got.push_back(fs::path(m.path).filename().string() + ":" + std::to_string(m.line_number));
    EXPECT_EQ(got, (std::vector<std::string>{"nul8192.txt:1", "straddle.txt:1", "straddle.txt:3"}));
    EXPECT_EQ(o.done, 2u);
}

TEST(GrepWorker, FailuresComeAlone) {
    testing::TempDir dir;
    dir.write("f.txt", "x\n");
    Outcome bad = run_grep("a(b", dir.path());
    ASSERT_TRUE(bad.failed);
    EXPECT_TRUE(bad.failed->starts_with("invalid regex: ")) << *bad.failed;
    // The message has to fit on one line.
    EXPECT_EQ(bad.failed->find('\n'), std::string::npos);
    EXPECT_FALSE(bad.done);

    // A root that exists but is a plain file is refused in the same way as one that is missing.
    for (const fs::path& root : {dir / "missing", dir / "f.txt"}) {
        Outcome o = run_grep("x", root);
        ASSERT_TRUE(o.failed);
        EXPECT_TRUE(o.failed->starts_with("cannot search " + root.string() + ": ")) << *o.failed;
        EXPECT_TRUE(o.matches.empty());
        EXPECT_FALSE(o.done);
    }
}

TEST(GrepWorker, CancelStopsTheWalk) {
    testing::TempDir dir;
    std::string lines;
    for (int i = 0; i < 300; ++i) lines += "match\n";
    for (int i = 0; i < 200; ++i) dir.write("f" + std::to_string(i), lines);  // hundreds of batches
    PickerWorkerHandle<GrepMatch> handle = spawn_grep_worker("match", dir.path(), {}, 1);
    ASSERT_TRUE(handle.receiver.recv_for(10s));  // running; let it fill the channel and wait
    std::this_thread::sleep_for(50ms);
    handle.cancel->cancel();
    // Nothing was read since the first message, so what arrives now was mostly queued before the
    // cancel, and the channel's capacity bounds it. A worker that went on would send many more
    // batches for its 60000 matching lines, and then a done message.
    size_t batches = 0;
    bool done = false;
    for (;;) {
        auto message = handle.receiver.recv_for(10s);
        if (!message) {
            // Tells a worker that really ended from one that merely fell silent for ten seconds.
            EXPECT_EQ(message.error(), platform::RecvError::Disconnected);  // the job ended
            break;
        }
        if (std::holds_alternative<PickerBatch<GrepMatch>>(*message)) ++batches;
        else done = true;
    }
    EXPECT_LE(batches, kPickerJobCapacity);
    EXPECT_FALSE(done);
}

// The search of whole blocks of lines finds what the search of each line alone finds: the same
// pattern followed by an empty look-ahead, which always holds, is searched line by line.
TEST(GrepWorker, BlocksFindWhatLinesFind) {
    testing::TempDir dir;
    dir.write("mixed.txt", "foo bar\nbaz foo\r\nfoo\rbar\n\nlast foo\n  foo  \r\n\r\nx\r");
    // Lines and matches across the first piece's end (the 8 KiB sniff) and the next one's.
    std::string straddle = "x\n" + std::string(kGrepSniffBytes - 4, 'a') + "foo bar\n";
    straddle += std::string(kGrepPieceBytes - 3, 'c') + "\r\nfoo\n";
    dir.write("straddle.txt", straddle);
    // A single line longer than three pieces, with no line feed at all, whose only match lies near
    // its end.
    dir.write("one_line.txt", std::string(3 * kGrepPieceBytes, 'b') + " foo bar");
    dir.write("cr_end.txt", "a foo\nfoo\r");
    dir.write("utf8.txt", "größe foo\nfoo größe\n€ foo €\n");
    dir.write("cross.txt", "fo\nb ob\nfoo\n\nbar\n");
    std::string many;
    // Every seventh line holds foo, 572 of the 4000, and the line endings alternate between LF and
    // CR LF, so a wrong line count or a CR left in the text would show.
    for (int i = 0; i < 4000; ++i) {
        many += i % 7 == 0 ? "line with foo " : "plain line ";
        many += std::to_string(i);
        many += i % 2 ? "\r\n" : "\n";
    }
    dir.write("many.txt", many);

    GrepOptions exact;
    exact.case_sensitive = true;
    GrepOptions word;
    word.whole_word = true;
    struct Case {
        const char* pattern;
        GrepOptions options;
    };
    const std::vector<Case> cases = {
        {"foo", {}},        {"FOO", exact},        {"foo", word},          {"o", {}},
        {"foo\\s*bar", {}}, {"o\\s*b", {}},        {"\\bfoo\\b", {}},       {"a.", {}},
        {"o.", {}},         {"\\w+", {}},          {"[a-z]+ [a-z]+", {}},  {"(foo|bar)\\s", {}},
        {"\\s", {}},        {"x*", {}},            {"\\b", {}},            {"größe", {}},
        {"o\\R", {}},       {"\\r", {}},           {"(f)(o)\\2", exact},   {"\\d+", word},
        {"e\\s+\\w", {}},   {"[[:space:]]b", {}},  {"c+\\r?\\n?f", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // This and the next assertion make sure the two searches take different paths; otherwise
        // equal results would prove nothing.
        ASSERT_TRUE(grep_block_searchable(grep_pattern_text(c.pattern, c.options.whole_word)));
        // The group is a non-capturing one, so \2 in "(f)(o)\2" still means the second group, and
        // the look-ahead applies to the whole pattern.
        const std::string by_lines = std::string("(?:") + c.pattern + ")(?=)";
        ASSERT_FALSE(grep_block_searchable(by_lines));
        Outcome blocks = run_grep(c.pattern, dir.path(), c.options);
        Outcome lines = run_grep(by_lines, dir.path(), c.options);
        ASSERT_FALSE(blocks.failed) << *blocks.failed;
        EXPECT_EQ(blocks.done, 0u);
        EXPECT_EQ(blocks.matches, lines.matches);
    }
    // A few the table must find, so that it is not comparing two empty lists.
    Outcome o = run_grep("foo", dir.path(), exact);
    std::vector<std::string> ends;
    for (const GrepMatch& m : o.matches)
        if (m.path.ends_with("one_line.txt") || m.path.ends_with("cr_end.txt") || m.path.ends_with("straddle.txt"))
            ends.push_back(fs::path(m.path).filename().string() + ":" + std::to_string(m.line_number) + ":" +
                           std::to_string(m.match_start));
    EXPECT_EQ(ends, (std::vector<std::string>{"cr_end.txt:1:2", "cr_end.txt:2:0",
                                              "one_line.txt:1:" + std::to_string(3 * kGrepPieceBytes + 1),
                                              "straddle.txt:2:" + std::to_string(kGrepSniffBytes - 4),
                                              "straddle.txt:4:0"}));
    Outcome crossing = run_grep("o\\s*b", dir.path());
    std::vector<std::string> got;
    for (const GrepMatch& m : crossing.matches)
        if (m.path.ends_with("cross.txt")) got.push_back(std::to_string(m.line_number) + ":" + std::to_string(m.match_start));
    EXPECT_EQ(got, (std::vector<std::string>{"2:2"}));
}

TEST(GrepBlockSearchRule, TakesOnlyPatternsWhoseLineMatchesStayInTheBlock) {
    // Special characters do not count where they are literal: \Q^$(?=\E quotes them, []a] opens
    // its set with a bracket, and x{ is a plain brace. A mere search for such characters would
    // refuse these.
    const std::vector<std::string> taken = {
        "foo", "foo\\s+bar", "\\bword\\b", "[A-Z][A-Z0-9_]+_MAX\\s+[0-9]", "(?i)abc", "(?i:abc)d", "a{2,3}b",
        "a+?", "\\Q^$(?=\\E", "[]a]", "[[:alpha:]_]+", "(?#note)x", "(?:a|b)*c", "\\.\\*", "x{", "(?<name>x)y",
        "(?P<n>a)(?P=n)", "(a)\\1", "é+", "\\S+\\h\\d", "[a-z\\d.-]+",
    };
    // Some of these depend on where the searched text ends: \A and \z would hold at the ends of a
    // block instead of a line. Others, such as \x41, are harmless but refused all the same, which
    // costs no matches, as the line-by-line search still finds them.
    const std::vector<std::string> refused = {
        "^foo", "foo$", "\\Afoo", "a\\z", "a\\Z", "(?=a)", "(?!a)", "(?<=a)b", "(?<!a)b", "(?>a)", "a++", "a*+",
        "a?+", "a{2}+", "[^a]", "\\W", "\\D", "\\H", "(?s).", "(?x)a b", "(*UTF)a", "a(*COMMIT)b", "a\\Kb",
        "\\Ga", "(a)(?1)", "(?R)", "(?(1)a|b)", "[[:cntrl:]]", "[[:^alpha:]]", "[\\t-\\r]", "\\p{L}", "\\P{L}",
        "\\x41", "\\ga", "\\k<a>", "(?C1)a", "\\X", "\\N{U+41}", "[\\x00-\\x7f]", "(?P>n)", "(?|a|b)", "a\\",
        "[ab",
    };
    for (const std::string& p : taken) EXPECT_TRUE(grep_block_searchable(p)) << p;
    for (const std::string& p : refused) EXPECT_FALSE(grep_block_searchable(p)) << p;
}

TEST(Utf8StreamCheck, SequencesAcrossPieces) {
    struct Case {
        std::vector<std::string> pieces;
        bool valid;
    };
    const std::vector<Case> cases = {
        {{"ab", "c"}, true},
        {{"\xE2", "\x82", "\xAC"}, true},       // € one byte per piece
        {{"x\xF0\x9F", "\x98\x80y"}, true},     // 😀 cut in the middle
        {{"x\xE2\x82"}, false},                 // cut at the end of the stream
        {{"\xC0\xAF"}, false},                  // overlong
        {{"\xED\xA0", "\x80"}, false},          // surrogate
        {{"\xF4\x90\x80\x80"}, false},          // past U+10FFFF
        {{"\xE2", "x"}, false},
        {{"0123456789abcdef\x80"}, false},      // after the ASCII fast path
    };
    for (const Case& c : cases) {
        // One check lives through all pieces of a case, as it must remember a sequence left open
        // by the last one. Only finish can turn down "x\xE2\x82", because until then the missing
        // byte could still come.
        Utf8StreamCheck check;
        for (const std::string& p : c.pieces) check.feed(p);
        EXPECT_EQ(check.finish(), c.valid) << ::testing::PrintToString(c.pieces);
    }
}

}  // namespace
}  // namespace nembra::core
