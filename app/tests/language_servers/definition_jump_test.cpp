// Go to definition and back through the real run loop against the fake server: a jump inside
// the file and into another file (in the focused window), the returns to where the user was,
// and a reply about text that has changed since it was asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/jump.hpp"
#include "app/src/language_servers/definition_jump.hpp"
#include "app/tests/language_servers/served_editor.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {
namespace {

nlohmann::json location(std::string_view file, std::uint32_t line, std::uint32_t character) {
    nlohmann::json at = {{"line", line}, {"character", character}};
    return {{"uri", "{dir_uri}/" + std::string(file)}, {"range", {{"start", at}, {"end", at}}}};
}

std::string script(nlohmann::json replies) { return nlohmann::json{{"textDocument/definition", replies}}.dump(); }

const core::Window& focused(ServedEditor& s) { return focused_window(*s.editor->state); }
std::size_t window_count(ServedEditor& s) { return core::layout_leaves(std::as_const(s.editor->state->layout)).size(); }

TEST(DefinitionJump, IntoTheFileAndAnotherAndBack) {
    const std::string text = "int near();\nint main() { return near(); }\n";
    ServedEditor s({"normal", std::string(kIncremental),
                    script(nlohmann::json::array(
                        {{{"result", location("main.cpp", 0, 4)}},
                         {{"result", nlohmann::json::array({{{"targetUri", "{dir_uri}/other.cpp"},
                                                             {"targetRange", location("", 0, 0)["range"]},
                                                             {"targetSelectionRange", location("", 1, 4)["range"]}}})}}}))},
                   text);
    s.dir.write("other.cpp", "// other\nint far();\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.type("gb");
    EXPECT_EQ(s.editor->state->status_message, "E: definition jump stack is empty");

    s.type("j$h");  // on "near" of the call
    const core::ByteOffset call = focused(s).cursor.byte;
    s.type("gd");
    ASSERT_TRUE(s.turns_until([&] { return focused(s).cursor.byte == core::ByteOffset{4}; })) << focused(s).cursor.byte.value();
    EXPECT_EQ(window_count(s), 1u);

    const core::WindowId window = focused(s).id;
    s.type("gd");  // into other.cpp, in the focused window
    ASSERT_TRUE(s.turns_until([&] { return s.editor->state->buffers.size() == 2; }));
    const core::Buffer* shown = buffer_shown(*s.editor->state, focused(s));
    ASSERT_TRUE(shown && shown->path);
    EXPECT_EQ(shown->path->filename(), "other.cpp");
    EXPECT_EQ(focused(s).cursor.byte.value(), 13u);
    EXPECT_EQ(focused(s).id, window);
    EXPECT_EQ(window_count(s), 1u);

    s.type("gb");
    EXPECT_EQ(buffer_shown(*s.editor->state, focused(s))->id(), s.editor->buffer(0).id());
    EXPECT_EQ(focused(s).cursor.byte.value(), 4u);
    s.type("gb");
    EXPECT_EQ(focused(s).cursor.byte, call);
}

// The target file is open in another window, and the jump's own file under another spelling
// in a third: the jump still happens in the focused window, on the one buffer of each file,
// and the server hears of each document once.
TEST(DefinitionJump, IntoAnOpenFileInTheFocusedWindowWithOneDocumentPerFile) {
    ServedEditor s({"normal", std::string(kIncremental),
                    script(nlohmann::json::array({{{"result", location("other.cpp", 1, 4)}}})), "",
                    "{dir}/messages.log"},
                   "int main() { return far(); }\n");
    const std::filesystem::path other = s.dir.write("other.cpp", "// other\nint far();\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.editor->ex("vsp " + platform::path_text(other));
    s.editor->ex("sp " + platform::path_text(s.dir.path() / "." / "main.cpp"));
    ASSERT_EQ(window_count(s), 3u);
    EXPECT_EQ(s.editor->state->buffers.size(), 2u);
    const std::size_t leaf = s.editor->state->focused_leaf;
    const core::WindowId window = focused(s).id;

    s.type("gd");
    ASSERT_TRUE(s.turns_until([&] { return focused(s).buffer_id != s.editor->buffer(0).id(); }));
    EXPECT_EQ(s.editor->state->focused_leaf, leaf);
    EXPECT_EQ(focused(s).id, window);
    EXPECT_EQ(buffer_shown(*s.editor->state, focused(s))->path, other);
    EXPECT_EQ(focused(s).cursor.byte.value(), 13u);
    EXPECT_EQ(window_count(s), 3u);
    EXPECT_EQ(s.editor->state->buffers.size(), 2u);

    s.type("gb");
    EXPECT_EQ(s.editor->state->focused_leaf, leaf);
    EXPECT_EQ(focused(s).buffer_id, s.editor->buffer(0).id());

    // Every document the server was told of, once it has had time to hear of any more.
    for (int k = 0; k < 50; ++k) s.editor->turn();
    std::map<std::string, int> opened;
    std::ifstream log(s.dir / "messages.log");
    for (std::string line; std::getline(log, line);) {
        const auto message = nlohmann::json::parse(line);
        if (message.value("method", "") == "textDocument/didOpen") ++opened[message["params"]["textDocument"]["uri"]];
    }
    EXPECT_EQ(opened, (std::map<std::string, int>{{core::file_uri_from_path(s.dir / "main.cpp"), 1},
                                                  {core::file_uri_from_path(other), 1}}));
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
    s.editor->turn();
    s.editor->clock.advance(core::kLspChangeHold);  // typing pauses: the edit goes
    ASSERT_TRUE(s.turns_until([&] { return !s.editor->state->pending_definition; }));
    EXPECT_EQ(focused(s).cursor.byte.value(), 0u);
    EXPECT_TRUE(s.editor->state->jump_stack->empty());
}

}  // namespace
}  // namespace nembra::app
