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
        // The protocol's other forms: null for no suggestions, and a bare list of items.
        {nullptr, "0 items"},
        {json::array(), "0 items"},
        {json::array({{{"insertText", "x"}, {"range", kRange}}, {{"insertText", "y"}}}), "2 items"},
        {5, "an inline completion result is neither an object nor a list"},
        {{{"items", 5}}, "invalid type: `items` is not a list"},
        // An item without a range applies at the requested position.
        {{{"items", {{{"insertText", "x"}}}}}, "1 items"},
        {json::array({{{"range", kRange}}}), "missing field `insertText`"},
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

    // An item that came without a range goes back without one.
    auto bare = read_inline_completion_response({{"items", {{{"insertText", "x"}}}}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->items.at(0).range, std::nullopt);
    EXPECT_EQ(inline_completion_item_json(bare->items.at(0)).dump(), R"({"command":null,"insertText":"x"})");
    EXPECT_EQ(lsp_command_json(Command{"T", "c", std::nullopt}).dump(), R"({"command":"c","title":"T"})");
}

}  // namespace
}  // namespace nembra::core
