// Inlay hints through the real run loop against the fake server: asked for once the text has
// settled, a first empty answer asked again, drawn inside the line, moved along with typing at
// once, and switched off and on.
#include <gtest/gtest.h>

#include "app/tests/language_servers/served_editor.hpp"

namespace nembra::app {
namespace {

constexpr std::string_view kWithHints = R"({"textDocumentSync":{"change":2},"inlayHintProvider":true})";

nlohmann::json type_hint(std::uint32_t character, std::string label) {
    return {{"position", {{"line", 0}, {"character", character}}}, {"label", std::move(label)}, {"kind", 1},
            {"paddingLeft", true}};
}

TEST(EditorInlayHints, AskedOnceSettledShownAndMovedWithTyping) {
    const nlohmann::json script = {{"textDocument/inlayHint",
                                    nlohmann::json::array({{{"result", nlohmann::json::array()}},
                                                           {{"result", nlohmann::json::array({type_hint(5, ": int")})}}})}};
    ServedEditor s({"normal", std::string(kWithHints), script.dump()}, "int a;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); })) << s.failure();
    auto shown = [&](std::string_view text) { return s.editor->row(0).find(text) != std::string::npos; };
    // The first answer is empty: it is asked again after the retry delay, and then drawn.
    for (int i = 0; i < 4 && !shown("int a : int;"); ++i) {
        s.editor->clock.advance(std::chrono::milliseconds(800));
        ASSERT_TRUE(s.turns_until([&] {
            const auto& hints = s.manager().inlay_hints;
            auto it = hints.find(s.editor->buffer().id());
            return it != hints.end() && !it->second.pending;
        }));
        s.editor->turn();
    }
    ASSERT_TRUE(shown("int a : int;")) << s.editor->screen();
    s.type("A b\033");
    s.editor->turn();  // the frame after the last key
    EXPECT_TRUE(shown("int a : int; b")) << s.editor->row(0);
    s.type("0iI\033");
    s.editor->turn();
    EXPECT_TRUE(shown("Iint a : int; b")) << s.editor->row(0);
    s.type(" ti");
    s.editor->turn();
    EXPECT_TRUE(shown("Iint a; b")) << s.editor->row(0);
    s.type(" ti");
    s.editor->turn();
    EXPECT_TRUE(shown("Iint a : int; b")) << s.editor->row(0);
}

}  // namespace
}  // namespace nembra::app
