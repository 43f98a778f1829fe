/*
 * Compares the decision to drop a message body from its raw bytes, made by is_unawaited_response
 * against a table of pending requests, with what a full parse and routing would do. A table of
 * bodies pins single decisions, random edits search for a wrong drop, and the last test passes the
 * decision to LspMessageReader as its skip callback. The agreement is one-sided: a drop must be
 * confirmed by reader_drops, while a refusal merely hands the body to the reader and needs no
 * confirmation.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/src/json_parse.hpp"
#include "core/src/lsp/transport.hpp"
#include "core/src/lsp/unawaited_response.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// Only the keys matter to these tests, so the second half of the response slot is let go at the
// end of the statement.
PendingTable waiting_for(std::initializer_list<RequestId> ids) {
    PendingTable pending;
    for (const RequestId& id : ids) pending.insert_or_assign(id, make_response_slot().first);
    return pending;
}

// What dropping a body unread must agree with: the reader takes it, and routing drops it.
bool reader_drops(std::string_view body, const PendingTable& pending) {
    auto value = parse_json_limited(body);
    // A body that does not parse is not droppable, because its error has to surface. A "method" of
    // whatever type, even the number 1, marks a request or notification.
    if (!value || !value->is_object() || value->contains("method")) return false;
    // A missing id becomes an error here and so counts as dropped: {"result":1} gives true,
    // although the skim is expected to leave that body to the reader.
    auto id = value->contains("id") ? request_id_from_value((*value)["id"]) : std::unexpected(std::string());
    return !id || !pending.contains(*id);
}

// One valid body holding what a skim could trip over: escaped quotes, raw UTF-8 of two, three and
// four bytes, -0, an integer one above the uint64_t range (2^64), and blanks after the closing
// brace. The last piece is an ordinary literal so that its \x escapes become real bytes.
constexpr std::string_view kSymbols =
    R"({"id":7,"jsonrpc":"2.0","result":[{"name":"f\u00e9 \"x\"","kind":12,"range":{"start":{"line":0,)"
    R"("character":0},"end":{"line":3,"character":1}},"children":[],"detail":"void (int, double) \u2192 0.5",)"
    "\"tags\":[true,false,null,-0,-1.25,18446744073709551616],\"x\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"}]} \r\n";

TEST(UnawaitedResponse, WhichBodiesAreDroppedUnread) {
    const auto seven = RequestId(int64_t{7});
    struct Case {
        std::string body;
        PendingTable pending;
        // False means only that the body must go to the reader; it may be awaited, faulty, or
        // merely something the skim does not decide.
        bool dropped;
    } cases[] = {
        {std::string(kSymbols), waiting_for({}), true},
        {std::string(kSymbols), waiting_for({seven}), false},
        {R"({"result":null,"id":-3})", waiting_for({seven}), true},
        {R"({"id":"7","result":1})", waiting_for({seven}), true},  // a string is another id
        {R"({"id":"7","result":1})", waiting_for({RequestId(std::string("7"))}), false},
        {R"({"id":7,"id":8,"result":1})", waiting_for({RequestId(int64_t{8})}), false},  // the last one counts
        {R"({"id":8,"id":7,"result":1})", waiting_for({RequestId(int64_t{8})}), true},
        // A server's request or notification is routed however it is numbered.
        {R"({"id":7,"method":"workspace/configuration"})", waiting_for({}), false},
        {R"({"method":1,"id":7})", waiting_for({}), false},
        // What the skim leaves to the reader, valid or not.
        {R"({"\u0069d":7})", waiting_for({}), false},
        {R"({"id":7.0})", waiting_for({}), false},
        {R"({"id":null,"error":{"code":-32700}})", waiting_for({}), false},
        {R"({"id":9223372036854775808})", waiting_for({}), false},
        {R"({"id":7,"result":1e3})", waiting_for({}), false},
        {R"({"id":7,"result":"\ud83d\ude00"})", waiting_for({}), false},
        {"\xef\xbb\xbf{\"id\":7}", waiting_for({}), false},
        {R"({"result":1})", waiting_for({}), false},
        {R"([{"id":7}])", waiting_for({}), false},
        // Faults the reader reports, which must still end the connection.
        {R"({"id":7,"result":[1,]})", waiting_for({}), false},
        {R"({"id":7,"result":01})", waiting_for({}), false},
        {R"({"id":7,"result":1.})", waiting_for({}), false},
        {R"({"id":7,"result":tru})", waiting_for({}), false},
        {R"({"id":7,"result":"\x"})", waiting_for({}), false},
        {R"({"id":7,"result":"\u12g4"})", waiting_for({}), false},
        {R"({"id":7,"result":"\udc00"})", waiting_for({}), false},
        {"{\"id\":7,\"result\":\"\x01\"}", waiting_for({}), false},
        {"{\"id\":7,\"result\":\"\xc0\xaf\"}", waiting_for({}), false},     // overlong
        {"{\"id\":7,\"result\":\"\xed\xa0\x80\"}", waiting_for({}), false},  // a surrogate's code
        {"{\"id\":7,\"result\":\"\xe2\x82\"}", waiting_for({}), false},      // cut short
        {R"({"id":7,"result":"open})", waiting_for({}), false},
        {R"({"id":7} {})", waiting_for({}), false},
        {R"({"id":7,"result":{"a" 1}})", waiting_for({}), false},
        {R"({"id":7)", waiting_for({}), false},
        {"", waiting_for({}), false},
        {std::string(R"({"id":7,"r":)") + std::string(126, '[') + std::string(126, ']') + "}", waiting_for({}), true},
        {std::string(R"({"id":7,"r":)") + std::string(127, '[') + std::string(127, ']') + "}", waiting_for({}), false},
    };
    // The last two cases fix the nesting limit: the outer object and 126 arrays make 127 levels
    // and are dropped, while one array more makes 128 and goes to the reader.
    for (const Case& c : cases) {
        EXPECT_EQ(is_unawaited_response(c.body, c.pending), c.dropped) << c.body;
        if (c.dropped) {
            EXPECT_TRUE(reader_drops(c.body, c.pending)) << c.body;
        }
    }
}

// A body dropped unread is one the reader would have parsed and routing dropped, whatever is
// done to it: the skim is never the laxer of the two.
TEST(UnawaitedResponse, NeverDropsWhatTheReaderWouldNot) {
    // Ids 7 and "x" are pending below, so the first and third seeds become droppable only when an
    // edit changes the id, as 7 to 70. The second, with id 12, is droppable from the start and
    // stays so under harmless edits.
    const std::string seeds[] = {
        std::string(kSymbols),
        R"({"id":12,"result":{"a":[1,2.5,"b\n",{"c":null}],"d":"\u00e9"}})",
        R"({"jsonrpc":"2.0","id":"x","error":{"code":-32800,"message":"Request cancelled"}})",
    };
    const std::string_view inserts[] = {"\\", "\"", "{", "]", ",", "e", "\\u", "\xc3", "\xff", "\x01", "0", "-", ".", "method", "id"};
    const PendingTable pending = waiting_for({RequestId(int64_t{7}), RequestId(std::string("x"))});
    // The fixed seed makes a failing body come up again on the next run.
    std::mt19937 rng(20240611);
    int dropped = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string body = seeds[rng() % std::size(seeds)];
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            // The position may equal the size, which keeps the modulus above zero for an emptied
            // body. Inserting there appends and erasing there does nothing, but overwriting needs
            // its own bounds check.
            const size_t at = rng() % (body.size() + 1);
            switch (rng() % 4) {
                case 0: body.insert(at, inserts[rng() % std::size(inserts)]); break;
                case 1: body.erase(at, 1 + rng() % 3); break;
                case 2: if (at < body.size()) body[at] = static_cast<char>(rng()); break;
                default: body.resize(at); break;
            }
        }
        if (!is_unawaited_response(body, pending)) continue;
        // Counted because a skim that refused everything would otherwise pass without a single
        // comparison.
        ++dropped;
        ASSERT_TRUE(reader_drops(body, pending)) << body;
    }
    EXPECT_GT(dropped, 100);  // the property was put to the test
}

TEST(UnawaitedResponse, TheReaderGoesOnAfterASkippedBody) {
    const PendingTable pending = waiting_for({RequestId(int64_t{2})});
    const FramedBodySkip skip = [&](std::string_view body) { return is_unawaited_response(body, pending); };
    // Id 7 is not pending and is skipped, id 2 is awaited and parsed, and id 9 is not pending but
    // has a trailing comma, so the skim refuses it and the reader meets the fault.
    const std::string input = content_length_frame(kSymbols) + content_length_frame(R"({"id":2,"result":5})") +
                              content_length_frame(R"({"id":9,"result":[1,]})");
    LspMessageReader reader;
    std::vector<LspReadOutcome> out;
    for (size_t at = 0; at < input.size(); at += 5) {  // in pieces, a body cut anywhere
        reader.feed(std::string_view(input).substr(at, 5));
        while (auto o = reader.read_lsp_message(skip)) out.push_back(std::move(*o));
    }
    // The skipped body leaves no outcome of its own, so the awaited answer comes first.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<json>(out[0]), json::parse(R"({"id":2,"result":5})"));
    // A faulty answer to nobody still ends the stream, in the reader's words.
    ASSERT_TRUE(std::holds_alternative<platform::IoError>(out[1]));
    EXPECT_NE(std::get<platform::IoError>(out[1]).text().find("parse error"), std::string::npos);
}

}  // namespace
}  // namespace nembra::core
