/*
 * Checks the framing of debug-adapter messages: header lines ended by CR LF, an empty line, then
 * as many bytes of JSON as Content-Length states. The reading tests run text through a
 * DapMessageReader and collect the outcomes, which are a parsed body, an error or the end of the
 * stream. Input is delivered in pieces of several sizes, since a message may be split anywhere.
 * The writing test compares exact bytes and tries the size limit from both sides.
 */
#include <gtest/gtest.h>

#include "core/tests/framing_test_support.hpp"
#include "core/src/dap/transport.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// The piece size sets how the input is cut up for the reader; the default hands it over whole.
std::vector<DapReadOutcome> read_all(std::string_view input, size_t piece = SIZE_MAX) {
    return testing::read_all_frames(DapMessageReader(), &DapMessageReader::read_dap_message, input, piece);
}

std::string error_text(const DapReadOutcome& o) { return testing::frame_error_text(o); }

// Header names match in any case, and the number may have spaces around it, a plus sign or leading
// zeros. Of two Content-Length headers the last wins: with 5 instead of 2 the body "{}" would be
// cut short. The length counts bytes, so [1,"é"] is 8, as é takes two. White space after the JSON
// is allowed when the length includes it.
TEST(DapFraming, HeaderBlocksThatFrameABody) {
    struct Case {
        std::string_view input;
        json body;
    } cases[] = {
        {"Content-Length: 2\r\n\r\n{}", json::object()},
        {"content-length:2\r\n\r\n{}", json::object()},
        {"CONTENT-length:   +2  \r\n\r\n{}", json::object()},
        {"Content-Length: 002\r\n\r\n{}", json::object()},
        {"Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", json::object()},
        {"Content-Length: 2\r\nContent-Type: x\r\n\r\n{}", json::object()},
        {"log: starting up\r\nContent-Length: 2\r\n\r\n{}", json::object()},
        {"Content-Length: 5\r\nContent-Length: 2\r\n\r\n{}", json::object()},
        {"Content-Length: 5\r\n\r\n{} \r\n", json::object()},
        {"Content-Length: 8\r\n\r\n[1,\"\xc3\xa9\"]", json::array({1, "é"})},
    };
    for (const Case& c : cases) {
        // Single bytes split the CR LF pairs and the two bytes of é between reads, and the outcome
        // must not change.
        for (size_t piece : {size_t{1}, SIZE_MAX}) {
            auto out = read_all(c.input, piece);
            // The input ends between messages, so the second outcome is a plain end of stream and
            // not an error.
            ASSERT_EQ(out.size(), 2u) << c.input;
            EXPECT_EQ(std::get<json>(out[0]), c.body) << c.input;
            EXPECT_TRUE(std::holds_alternative<FramedEndOfStream>(out[1])) << c.input;
        }
    }
}

TEST(DapFraming, FaultsEndTheStreamWithTheirTexts) {
    // The limit includes the line ending: 7 bytes of "X-Pad: ", the padding and 2 for CR LF make
    // exactly 8192. One more letter, in a row below, is too long.
    std::string long_line = "X-Pad: " + std::string(DAP_MAX_HEADER_LINE_BYTES - 9, 'a') + "\r\n";
    ASSERT_EQ(long_line.size(), DAP_MAX_HEADER_LINE_BYTES);
    // The value 18446744073709551616 is 2^64 and does not fit 64 bits. A length over the limit is
    // refused on its own header line, before the block has ended. A bare LF does not end a line,
    // so such a header runs on until the input stops or the line limit is hit.
    struct Case {
        std::string input;
        std::string error;  // empty: the JSON reader's words, checked by a fragment
        std::string fragment = {};
    } cases[] = {
        {"Content-Length: -2\r\n\r\n{}", "invalid DAP Content-Length  -2"},
        {"Content-Length: 2x\r\n\r\n{}", "invalid DAP Content-Length  2x"},
        {"Content-Length:\r\n\r\n{}", "invalid DAP Content-Length "},
        {"Content-Length: 18446744073709551616\r\n\r\n", "invalid DAP Content-Length  18446744073709551616"},
        {"Content-Length : 2\r\n\r\n{}", "DAP message had no Content-Length header"},
        {"\r\n", "DAP message had no Content-Length header"},
        {"Content-Length 2\r\n\r\n{}", "malformed DAP header line Content-Length 2"},
        {"Content-Length: 16777217\r\n", "DAP message is 16777217 bytes; limit is 16777216"},
        {"Content-Length: 1073741824\r\n\r\n", "DAP message is 1073741824 bytes; limit is 16777216"},
        {"X-\xff: 1\r\n\r\n", "DAP header is not ASCII/UTF-8"},
        {long_line + "Content-Length: 2\r\n\r\n{}", "(no error)"},
        {"X-Pad: " + std::string(DAP_MAX_HEADER_LINE_BYTES - 8, 'a') + "\r\n", "DAP header line exceeds 8192 bytes"},
        {"Content-Length: 2\n\n{}" + std::string(DAP_MAX_HEADER_LINE_BYTES, '\n'), "DAP header line exceeds 8192 bytes"},
        {"Content-Length: 2\n\n{}", "DAP adapter closed during a message header"},
        {"Content-Length: 5\r\n", "DAP adapter closed during a message header"},
        {"Content-Len", "DAP adapter closed during a message header"},
        {"Content-Length: 5\r\n\r\n{\"a\"", "early eof"},
        {"Content-Length: 0\r\n\r\n", "", "unexpected end of input"},
        {"Content-Length: 4\r\n\r\n{} x", "", "syntax error"},
        {"Content-Length: 2\r\n\r\n{]", "", "syntax error"},
    };
    for (const Case& c : cases) {
        auto out = read_all(c.input);
        ASSERT_FALSE(out.empty()) << c.input;
        const DapReadOutcome& first = out.front();
        // Marks the row whose padded line just fits; its message must be read like any other.
        if (c.error == "(no error)") {
            EXPECT_TRUE(std::holds_alternative<json>(first)) << error_text(first);
            continue;
        }
        // A fault has to be the only outcome: no further message and no end of stream may follow
        // it.
        ASSERT_EQ(out.size(), 1u) << c.input;
        if (c.error.empty()) EXPECT_NE(error_text(first).find(c.fragment), std::string::npos) << error_text(first);
        else EXPECT_EQ(error_text(first), c.error) << c.input.substr(0, 40);
    }
}

TEST(DapFraming, TheLargestBodyIsAcceptedAndTheNextMessageStartsRightAfterABody) {
    // The two quotes count, so the body is exactly 16777216 bytes long.
    std::string big = "\"" + std::string(DAP_MAX_MESSAGE_BYTES - 2, 'a') + "\"";
    auto out = read_all("Content-Length: 16777216\r\n\r\n" + big, 1 << 16);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<json>(out[0]).get_ref<const std::string&>().size(), DAP_MAX_MESSAGE_BYTES - 2);

    // Two messages back to back, then a stray CR LF: an empty header block.
    auto two = read_all("Content-Length: 1\r\n\r\n1Content-Length: 1\r\n\r\n2\r\n", 3);
    // Nothing separates a body from the next header, and pieces of 3 bytes straddle that border,
    // so bytes read beyond the first body must be kept for the second message.
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(std::get<json>(two[0]), json(1));
    EXPECT_EQ(std::get<json>(two[1]), json(2));
    EXPECT_EQ(error_text(two[2]), "DAP message had no Content-Length header");
}

TEST(DapFraming, WriterFramesSortedCompactJsonWithinTheLimit) {
    json request = {{"type", "request"}, {"seq", 1}};
    EXPECT_EQ(encode_dap_message(request).value(), "Content-Length: 26\r\n\r\n{\"seq\":1,\"type\":\"request\"}");
    // Keys are sorted in nested objects too, and the length is in bytes: 27 characters, but 28
    // bytes because of é.
    EXPECT_EQ(encode_dap_message(json{{"b", "é"}, {"a", json::object({{"z", 1}, {"y", 2}})}}).value(),
              "Content-Length: 28\r\n\r\n{\"a\":{\"y\":2,\"z\":1},\"b\":\"é\"}");
    // With its quotes this string takes 16777217 bytes, one too many; a letter less, as below,
    // fits exactly.
    auto over = encode_dap_message(json(std::string(DAP_MAX_MESSAGE_BYTES - 1, 'a')));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().text(), "DAP message is 16777217 bytes; limit is 16777216");
    EXPECT_TRUE(encode_dap_message(json(std::string(DAP_MAX_MESSAGE_BYTES - 2, 'a'))).has_value());
    // A lone 0xFF byte is not UTF-8 and cannot be written as JSON; that has to come back as an
    // error value, not as an exception.
    EXPECT_FALSE(encode_dap_message(json(std::string("\xff"))).has_value());
}

}  // namespace
}  // namespace nembra::core
