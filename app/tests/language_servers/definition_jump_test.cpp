// Go to definition and back through the real run loop against the fake server: a jump inside
// the file and into another file (a new window below), the returns to where the user was, and
// a reply about text that has changed since it was asked for.
#include <gtest/gtest.h>

#include "app/tests/language_servers/served_editor.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {
namespace {

nlohmann::json location(std::string_view file, std::uint32_t line, std::uint32_t character) {
    nlohmann::json at = {{"line", line}, {"character", character}};
    return {{"uri", "file://{dir}/" + std::string(file)}, {"range", {{"start", at}, {"end", at}}}};
}

std::string script(nlohmann::json replies) { return nlohmann::json{{"textDocument/definition", replies}}.dump(); }

const core::Window& focused(ServedEditor& s) { return focused_window(*s.editor->state); }
std::size_t window_count(ServedEditor& s) { return core::layout_leaves(std::as_const(s.editor->state->layout)).size(); }

TEST(DefinitionJump, IntoTheFileAndAnotherAndBack) {
    const std::string text = "int near();\nint main() { return near(); }\n";
    ServedEditor s({"normal", std::string(kIncremental),
                    script(nlohmann::json::array(
                        {{{"result", location("main.cpp", 0, 4)}},
                         {{"result", nlohmann::json::array({{{"targetUri", "file://{dir}/other.cpp"},
                                                             {"targetRange", location("", 0, 0)["range"]},
                                                             {"targetSelectionRange", location("", 1, 4)["range"]}}})}}}))},
                   text);
    s.dir.write("other.cpp", "// other\nint far();\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.type("gb");
    EXPECT_EQ(s.editor->state->status_message, "E: definition jump stack is empty");

    s.type("j$h");  // on "near" of the call
    const std::uint64_t call = focused(s).cursor.byte;
    s.type("gd");
    ASSERT_TRUE(s.turns_until([&] { return focused(s).cursor.byte == 4; })) << focused(s).cursor.byte;
    EXPECT_EQ(window_count(s), 1u);

    s.type("gd");  // into other.cpp, in a new window below
    ASSERT_TRUE(s.turns_until([&] { return window_count(s) == 2; }));
    const core::Buffer* shown = buffer_shown(*s.editor->state, focused(s));
    ASSERT_TRUE(shown && shown->path);
    EXPECT_EQ(shown->path->filename(), "other.cpp");
    EXPECT_EQ(focused(s).cursor.byte, 13u);
    EXPECT_EQ(s.editor->state->focused_leaf, 1u);

    s.type("gb");
    EXPECT_EQ(s.editor->state->focused_leaf, 0u);  // the window the jump came from
    EXPECT_EQ(focused(s).cursor.byte, 4u);
    s.type("gb");
    EXPECT_EQ(focused(s).cursor.byte, call);
}

TEST(DefinitionJump, AReplyAboutChangedTextIsDropped) {
    // Held back by the server until the text has changed.
    ServedEditor s({"normal", std::string(kIncremental),
                    script(nlohmann::json::array({{{"hold", true}, {"result", location("main.cpp", 1, 0)}}}))},
                   "int a;\nint b;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.type("gd");
    ASSERT_TRUE(s.editor->state->pending_definition);
    s.type("x");
    ASSERT_TRUE(s.turns_until([&] { return !s.editor->state->pending_definition; }));
    EXPECT_EQ(focused(s).cursor.byte, 0u);
    EXPECT_TRUE(s.editor->state->jump_stack.empty());
}

}  // namespace
}  // namespace nembra::app
