// Reading the answer to an inline completion request, and writing an item back as it came.
#include <gtest/gtest.h>

#include "core/src/lsp/inline_completion.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

const json kRange = {{"start", {{"line", 1}, {"character", 2}}}, {"end", {{"line", 1}, {"character", 5}}}};

TEST(InlineCompletion, RepliesDecodeOrSayWhyNot) {
    const std::pair<json, std::string> cases[] = {
        {json::object(), "0 items"},
        {{{"items", json::array()}}, "0 items"},
        {{{"items", {{{"insertText", "x"}, {"range", kRange}, {"command", nullptr}}}}, {"other", 1}}, "1 items"},
        {nullptr, "an inline completion result is not an object"},
        {json::array(), "an inline completion result is not an object"},
        {{{"items", 5}}, "invalid type: `items` is not a list"},
        {{{"items", {{{"insertText", "x"}}}}}, "missing field `range`"},
        {{{"items", {{{"range", kRange}}}}}, "missing field `insertText`"},
        {{{"items", {{{"insertText", "x"}, {"range", {{"start", 1}}}}}}}, "invalid `range`"},
        {{{"items", {{{"insertText", "x"}, {"range", kRange}, {"command", {{"title", "t"}}}}}}}, "invalid `command`"},
    };
    for (const auto& [reply, expected] : cases) {
        auto read = read_inline_completion_response(reply);
        const std::string got = read ? std::to_string(read->items.size()) + " items" : read.error();
        EXPECT_EQ(got, expected) << reply.dump();
    }
}

TEST(InlineCompletion, AnItemIsWrittenBackWithEveryMemberItCameWith) {
    const json command = {{"arguments", json::array({"a"})}, {"command", "accept"}, {"title", "Accept"}};
    const json sent = {{"insertText", "hello"}, {"range", kRange}, {"command", command}, {"uuid", "u-1"},
                       {"nested", {{"k", json::array({1, 2})}}}};
    auto read = read_inline_completion_response({{"items", {sent}}});
    ASSERT_TRUE(read);
    const InlineCompletionItem& item = read->items.at(0);
    EXPECT_EQ(item.insert_text, "hello");
    EXPECT_EQ(item.range, (LspRange{{1, Utf16Column{2}}, {1, Utf16Column{5}}}));
    EXPECT_EQ(item.command, (Command{"Accept", "accept", std::vector<json>{"a"}}));
    EXPECT_EQ(inline_completion_item_json(item), sent);

    InlineCompletionItem bare{"x", std::nullopt, {}, {}};
    EXPECT_EQ(inline_completion_item_json(bare).dump(),
              R"({"command":null,"insertText":"x","range":{"end":{"character":0,"line":0},"start":{"character":0,"line":0}}})");
    EXPECT_EQ(lsp_command_json(Command{"T", "c", std::nullopt}).dump(), R"({"command":"c","title":"T"})");
}

}  // namespace
}  // namespace nembra::core
