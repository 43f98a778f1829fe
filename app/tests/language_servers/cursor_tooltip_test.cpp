// The cursor tooltip through the real run loop against the fake server: K shows the hover
// documentation with the line's diagnostics, a key closes it, the automatic tooltip comes after
// the cursor rests, and a hover reply for a place the user has left is dropped.
#include <gtest/gtest.h>

#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/tests/language_servers/served_editor.hpp"

namespace nembra::app {
namespace {

std::string script(nlohmann::json replies) { return nlohmann::json{{"textDocument/hover", replies}}.dump(); }
nlohmann::json hover(std::string text) { return {{"contents", {{"kind", "markdown"}, {"value", std::move(text)}}}}; }

bool shown(ServedEditor& s, std::string_view text) { return s.editor->screen().find(text) != std::string::npos; }

TEST(CursorTooltip, HoverActionAutomaticTooltipAndDismissal) {
    ServedEditor s({"normal", std::string(kIncremental),
                    script(nlohmann::json::array({{{"result", hover("int a")}}}))},
                   "int a;\nint b;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.type("K");
    // The fake's own diagnostic (the text it holds) starts on line 1, under the cursor.
    ASSERT_TRUE(s.turns_until([&] { return shown(s, "Diagnostics + Documentation"); })) << s.editor->screen();
    EXPECT_TRUE(shown(s, "int a")) << s.editor->screen();
    s.type("\033");
    s.editor->turn();  // the frame after the key
    EXPECT_FALSE(shown(s, "Documentation")) << s.editor->screen();
    // Dismissed here: resting does not bring it back until the cursor moves.
    s.editor->clock.advance(std::chrono::seconds(1));
    for (int i = 0; i < 5; ++i) s.editor->turn();
    EXPECT_FALSE(shown(s, "Documentation"));
    s.type("j");
    s.editor->turn();
    s.editor->clock.advance(std::chrono::milliseconds(600));
    ASSERT_TRUE(s.turns_until([&] { return shown(s, "Documentation"); })) << s.editor->screen();
}

TEST(CursorTooltip, AReplyForAPlaceTheUserLeftIsDropped) {
    ServedEditor s({"normal", std::string(kIncremental),
                    script(nlohmann::json::array({{{"hold", true}, {"result", hover("stale")}},
                                                  {{"result", hover("fresh")}}}))},
                   "int a;\nint b;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.type("K");
    ASSERT_TRUE(std::holds_alternative<TooltipLoading>(s.editor->state->tooltip->state));
    // The text changes under the tooltip (as another window's edit would): the held reply then
    // arrives for text that is gone.
    s.editor->buffer().replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
    s.editor->turn();
    s.editor->clock.advance(core::kLspChangeHold);  // the edit goes once the text stands still
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    for (int i = 0; i < 20; ++i) s.editor->turn();
    EXPECT_FALSE(shown(s, "stale")) << s.editor->screen();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.editor->state->tooltip->state));
    s.type("K");
    ASSERT_TRUE(s.turns_until([&] { return shown(s, "fresh"); })) << s.editor->screen();
}

}  // namespace
}  // namespace nembra::app
