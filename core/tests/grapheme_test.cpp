/*
 * Checks grapheme segmentation by putting the same text through a forward cursor, a counter and
 * the queries for the next, previous and exact boundary, and asking that all agree. The
 * expectations come from the Unicode break test file and from small hand-written samples.
 * SplitText serves a string in chunks, so one list of boundaries can be held against both
 * contiguous and split text. Boundaries are byte offsets, with 0 and the text's size among them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/src/grapheme.hpp"
#include "core/src/text_source.hpp"
#include "core/src/utf8.hpp"

namespace nembra::core {
namespace {

// A text split into chunks at the given seams, served like rope leaves.
class SplitText {
public:
    // Seams must ascend. One that is 0, repeated, or at or past the end is dropped, so no chunk of
    // a non-empty text is empty. For "abcd" with seams 1 and 3 the chunks start at 0, 1 and 3.
    SplitText(std::string text, const std::vector<std::size_t>& seams) : text_(std::move(text)) {
        std::size_t prev = 0;
        for (std::size_t s : seams) {
            if (s > prev && s < text_.size()) {
                starts_.push_back(prev);
                prev = s;
            }
        }
        // An empty text still gets one start at 0; without it the size minus one in chunk_at would
        // wrap around.
        if (prev < text_.size() || starts_.empty()) starts_.push_back(prev);
    }
    std::size_t len_bytes() const { return text_.size(); }
    // Walks back from the last chunk to the first start not past the byte, and stops at the latest
    // at start 0. With starts 0, 1 and 3 in "abcd", byte 2 gives "bc" and start 1; a byte past the
    // end gives the last chunk. The view points into text_, so this object must outlive it.
    std::string_view chunk_at(std::size_t byte, std::size_t* start) const {
        std::size_t k = starts_.size() - 1;
        while (starts_[k] > byte) --k;
        *start = starts_[k];
        const std::size_t end = k + 1 < starts_.size() ? starts_[k + 1] : text_.size();
        return std::string_view(text_).substr(starts_[k], end - starts_[k]);
    }

private:
    std::string text_;
    std::vector<std::size_t> starts_;
};

std::vector<std::size_t> every_byte(std::size_t n) {
    std::vector<std::size_t> seams;
    // Starting at 1 instead of counting to n - 1 keeps n = 0 from wrapping; 0 and 1 both give no
    // seams.
    for (std::size_t i = 1; i < n; ++i) seams.push_back(i);
    return seams;
}

std::vector<std::size_t> boundaries_by_cursor(TextChunks text) {
    // The cursor reports ranges and only their ends are kept, so the leading 0 is put in by hand;
    // an empty text yields just {0}.
    std::vector<std::size_t> out{0};
    GraphemeCursor cursor(text);
    while (auto g = cursor.next()) out.push_back(g->end);
    return out;
}

// Checks every query against the expected boundaries of one text.
void expect_boundaries(TextChunks text, const std::vector<std::size_t>& expected,
                       const std::string& label) {
    // A failure here leaves only this helper, and the calling test goes on with its next text.
    ASSERT_EQ(boundaries_by_cursor(text), expected) << label;
    // Needs at least one expected boundary, as the subtraction would wrap on an empty list.
    EXPECT_EQ(count_graphemes(text), expected.size() - 1) << label;
    for (std::size_t b = 0; b <= text.size(); ++b) {
        // Works out the answers by a plain scan of the ascending list. With {0, 3, 4} and b = 3,
        // next is 4, prev is 0 and boundary is true. A next equal to the text's size doubles as
        // "none found yet".
        std::size_t next = text.size(), prev = 0;
        bool boundary = false;
        for (std::size_t e : expected) {
            if (e > b && next == text.size()) next = e;
            if (e < b) prev = e;
            boundary = boundary || e == b;
        }
        EXPECT_EQ(next_grapheme_boundary(text, b), next) << label << " next from " << b;
        EXPECT_EQ(prev_grapheme_boundary(text, b), prev) << label << " prev from " << b;
        EXPECT_EQ(is_grapheme_boundary(text, b), boundary) << label << " at " << b;
    }
}

struct BreakCase {
    std::string text;
    std::vector<std::size_t> boundaries;
    std::string line;
};

// Lines of the form "÷ 0061 × 0308 ÷	# comment": code points in hex, ÷ a break, × none.
std::vector<BreakCase> read_break_test(const std::string& path) {
    std::vector<BreakCase> cases;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#' find gives npos and the whole line is kept. A line of comment alone leaves
        // no words, hence no boundaries, and is dropped below.
        const std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        BreakCase c;
        c.line = line;
        std::string w;
        while (words >> w) {
            // A break is noted as the byte length of the text so far: for "÷ 0061 × 0308 ÷" the
            // offsets are 0 and 3, since U+0308 takes two bytes.
            if (w == "\xC3\xB7")
                c.boundaries.push_back(c.text.size());
            else if (w != "\xC3\x97")
                append_utf8(c.text, static_cast<char32_t>(std::stoul(w, nullptr, 16)));
        }
        if (!c.boundaries.empty()) cases.push_back(std::move(c));
    }
    return cases;
}

const char* const kGraphemeTests = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";

TEST(Graphemes, ConformanceOnContiguousAndChunkedText) {
    const auto cases = read_break_test(kGraphemeTests);
    if (cases.empty()) GTEST_SKIP() << kGraphemeTests << " is missing (Debian package unicode-data)";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const BreakCase& c = cases[i];
        expect_boundaries(TextChunks(c.text), c.boundaries, c.line);
        // One-byte chunks put a seam inside every code point and every cluster.
        SplitText bytes(c.text, every_byte(c.text.size()));
        expect_boundaries(TextChunks::of(bytes), c.boundaries, "bytes: " + c.line);
        // A sample split once at every seam.
        if (i % 16 == 0) {
            for (std::size_t s = 1; s < c.text.size(); ++s) {
                SplitText two(c.text, {s});
                ASSERT_EQ(boundaries_by_cursor(TextChunks::of(two)), c.boundaries)
                    << "split at " << s << ": " << c.line;
            }
        }
    }
}

TEST(Graphemes, ContiguousIterationYieldsClusterViews) {
    struct Case {
        std::string text;
        std::vector<std::string> clusters;
    };
    const Case cases[] = {
        {"", {}},
        {"abc", {"a", "b", "c"}},
        {"e\xCC\x81x", {"e\xCC\x81", "x"}},                   // e + combining acute
        {"\r\n\n", {"\r\n", "\n"}},                           // CR LF is one cluster
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB",  // flag DE, then a lone F
         {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "\xF0\x9F\x87\xAB"}},
        // man ZWJ woman ZWJ girl is one cluster
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!",
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "!"}},
        // ill-formed bytes are clusters of one byte each; nothing is skipped
        {"a\xFF\xC3", {"a", "\xFF", "\xC3"}},
        {"\xE2\x82", {"\xE2", "\x82"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (std::string_view g : graphemes(c.text)) got.emplace_back(g);
        EXPECT_EQ(got, c.clusters) << c.text;
    }
}

TEST(Graphemes, SliceIsSegmentedOnItsOwnAndReportsAbsoluteOffsets) {
    const std::string text = "xe\xCC\x81y\r\nz";  // x é y CRLF z
    GraphemeCursor cursor(text, 1, 6);                // é y CR: the slice ends inside CR LF
    std::vector<GraphemeRange> got;
    while (auto g = cursor.next()) got.push_back(*g);
    const std::vector<GraphemeRange> expected{{1, 4}, {4, 5}, {5, 6}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(count_graphemes(text, 1, 6), 3u);
    EXPECT_EQ(count_graphemes(text, 3, 3), 0u);
    EXPECT_EQ(count_graphemes(text, 9, 4), 0u);
}

TEST(Graphemes, QueriesClampOutOfRangeOffsetsAndRecoverInsideCodePoints) {
    // The literal is in two parts because b is a hex digit and would be read as part of the \xAC
    // escape.
    const std::string text = "a\xE2\x82\xAC" "b";  // a € b
    EXPECT_EQ(next_grapheme_boundary(text, 2), 4u);  // from inside the euro sign
    EXPECT_EQ(prev_grapheme_boundary(text, 3), 1u);
    EXPECT_FALSE(is_grapheme_boundary(text, 2));
    EXPECT_EQ(next_grapheme_boundary(text, 99), text.size());
    EXPECT_EQ(prev_grapheme_boundary(text, 99), 4u);
    EXPECT_EQ(next_grapheme_boundary("", 0), 0u);
    EXPECT_EQ(prev_grapheme_boundary("", 0), 0u);
}

TEST(Graphemes, TextOfReadsAcrossSeams) {
    // The chunks are "a", "b" with the euro sign's first byte, its second byte, its third byte,
    // and "cd", so the first range below is gathered from four of them.
    SplitText split("ab\xE2\x82\xAC" "cd", {1, 3, 4, 5});
    const TextChunks text = TextChunks::of(split);
    EXPECT_EQ(text_of(text, {1, 6}), "b\xE2\x82\xAC" "c");
    EXPECT_EQ(text_of(text, {5, 99}), "cd");
}

TEST(Graphemes, ReadTheSharedTextSource) {
    const StringSource source("e\xCC\x81\xF0\x9F\x87\xA9\xF0\x9F\x87\xAAx", 3);
    const TextChunks text = TextChunks::of(static_cast<const TextSource&>(source));
    EXPECT_EQ(boundaries_by_cursor(text), (std::vector<std::size_t>{0, 3, 11, 12}));
}

// Long runs that keep neighbouring clusters joined or paired need context from far back.
TEST(Graphemes, LongRegionalIndicatorRunsPairFromTheRunStart) {
    std::string flags;
    for (int i = 0; i < 9; ++i) append_utf8(flags, 0x1F1E6 + static_cast<char32_t>(i));
    // 9 indicators: 4 pairs and a single one, each indicator 4 bytes
    EXPECT_EQ(count_graphemes(flags), 5u);
    // The ninth indicator is alone and starts at 32. Pairing backwards from the end would join the
    // last two and answer 28.
    EXPECT_EQ(prev_grapheme_boundary(flags, flags.size()), 32u);
    EXPECT_EQ(next_grapheme_boundary(flags, 20), 24u);
    // Offsets 16 and 20 both lie between two indicators; only the count from the run's start, four
    // against five, tells them apart.
    EXPECT_TRUE(is_grapheme_boundary(flags, 16));
    EXPECT_FALSE(is_grapheme_boundary(flags, 20));
}

}  // namespace
}  // namespace nembra::core
