/*
 * Checks the framing of LSP messages, a header block with a Content-Length followed by a JSON
 * body, in both directions. Reading tests feed raw bytes to a fresh reader, optionally cut into
 * pieces, and compare the collected outcomes, which are parsed JSON, an end of stream or an error.
 * The expected error texts are exact, so rewording a message in the reader breaks them. The writer
 * is checked against literal frames.
 */
#include <gtest/gtest.h>

#include "core/tests/framing_test_support.hpp"
#include "core/src/lsp/transport.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// With the default piece size the whole input arrives at once; a smaller one makes the reader
// resume in the middle of a frame.
std::vector<LspReadOutcome> read_all(std::string_view input, size_t piece = SIZE_MAX, uint64_t limit = kMaxLspBody) {
    return testing::read_all_frames(LspMessageReader(limit), &LspMessageReader::read_lsp_message, input, piece);
}

std::string error_text(const LspReadOutcome& o) { return testing::frame_error_text(o); }

TEST(LspFraming, HeaderFormsThatAnnounceALength) {
    // Accepted variants: no space after the colon, a plus sign, trailing blanks, and an extra CR.
    // The last of two lengths wins (9, then 5), and other headers or a line without a colon are
    // passed over.
    for (std::string_view header : {"Content-Length:5", "Content-Length: +5", "Content-Length: 5   ",
                                    "Content-Length: 5\r", "Content-Length: 9\r\nContent-Length: 5",
                                    "Content-Type: x\r\nContent-Length: 5", "stray text\nContent-Length: 5"}) {
        std::string input = std::string(header) + "\r\n\r\n[1,2]";
        auto out = read_all(input);
        ASSERT_EQ(out.size(), 2u) << header;
        EXPECT_EQ(std::get<json>(out[0]), json::parse("[1,2]")) << header;
        EXPECT_EQ(std::get<LspEndOfStream>(out[1]), LspEndOfStream{});
    }
}

TEST(LspFraming, HeaderAndBodyFaults) {
    struct Case {
        std::string_view input;
        std::string_view error;
    } cases[] = {
        {"Content-Length: -5\r\n\r\n", "bad Content-Length header: \" -5\""},
        {"Content-Length:\r\n\r\n", "bad Content-Length header: \"\""},
        {"Content-Length: 18446744073709551616\r\n\r\n", "bad Content-Length header: \" 18446744073709551616\""},
        {"content-length: 5\r\n\r\n[1,2]", "message had no Content-Length header"},
        {" Content-Length: 5\r\n   \r\n[1,2]", "message had no Content-Length header"},
        {"Content-Length: 0\r\n\r\n", "[json.exception.parse_error.101] parse error at line 1, column 1: "
                                      "syntax error while parsing value - unexpected end of input; expected '[', "
                                      "'{', or a literal"},
        {"Content-Length: 10\r\n\r\n[1,2]", "early eof"},
        {"Content-Length: 5\r\n\r\n[1][2]", ""},  // trailing characters: the JSON reader's words
        {"Content-\xff: 5\r\n\r\n", "stream did not contain valid UTF-8"},
        {"Content-Length: 1073741824\r\n\r\n", "message of 1073741824 bytes is over the limit of 67108864 bytes"},
    };
    for (const Case& c : cases) {
        auto out = read_all(c.input);
        // An error is the last outcome collected, with no end of stream after it.
        ASSERT_EQ(out.size(), 1u) << c.input;
        if (c.error.empty()) EXPECT_NE(error_text(out[0]).find("parse error"), std::string::npos) << c.input;
        else EXPECT_EQ(error_text(out[0]), c.error) << c.input;
    }
}

TEST(LspFraming, EndOfStreamAndResumingAcrossPieces) {
    EXPECT_EQ(std::get<LspEndOfStream>(read_all("").at(0)), LspEndOfStream{});
    EXPECT_EQ(std::get<LspEndOfStream>(read_all("Content-Length: 5\r\n").at(0)), LspEndOfStream{});
    // A body ending in CR LF inside its length parses; split byte by byte and as one piece.
    std::string two = "Content-Length: 7\r\n\r\n{\"a\":1}Content-Length: 6\r\n\r\n[3]\r\n\r\n";
    // Pieces of 1 and 3 bytes split headers, CR LF pairs and bodies, so partial input has to be
    // kept between reads.
    for (size_t piece : {size_t{1}, size_t{3}, SIZE_MAX}) {
        auto out = read_all(two, piece);
        ASSERT_EQ(out.size(), 3u) << piece;
        EXPECT_EQ(std::get<json>(out[0]), json({{"a", 1}}));
        EXPECT_EQ(std::get<json>(out[1]), json::array({3}));
    }
}

TEST(LspFraming, NestingAndLineLengthAreBounded) {
    // 127 nested arrays are accepted, and one more level, 128, is refused.
    std::string deep(127, '[');
    deep += std::string(127, ']');
    std::string deeper = "[" + deep + "]";
    EXPECT_TRUE(std::holds_alternative<json>(
        read_all("Content-Length: " + std::to_string(deep.size()) + "\r\n\r\n" + deep).at(0)));
    EXPECT_EQ(error_text(read_all("Content-Length: " + std::to_string(deeper.size()) + "\r\n\r\n" + deeper).at(0)),
              "recursion limit exceeded");
    // The line has no newline at all, so the limit must act while input is still arriving: 65537
    // bytes in pieces of 4096 cross it on the 17th piece.
    EXPECT_EQ(error_text(read_all(std::string(kMaxLspHeaderLine + 1, 'x'), 4096).at(0)),
              "header line longer than 65536 bytes");
}

TEST(LspFraming, WriterFramesCompactSortedJson) {
    EXPECT_EQ(encode_lsp_message(json{{"a", 1}}).value(), "Content-Length: 7\r\n\r\n{\"a\":1}");
    // Keys come out sorted whatever their insertion order, and the length counts bytes: the body
    // has 15 characters, but é takes 2 bytes, which makes 16.
    EXPECT_EQ(encode_lsp_message(json{{"b", 1}, {"a", "é"}}).value(),
              "Content-Length: 16\r\n\r\n{\"a\":\"é\",\"b\":1}");
    // A string that isn't valid UTF-8 can't be written as JSON, so the result holds no value.
    EXPECT_FALSE(encode_lsp_message(json(std::string("\xff"))).has_value());
}

}  // namespace
}  // namespace nembra::core
