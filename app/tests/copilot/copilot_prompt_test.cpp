// The Copilot prompt dialog through the real run loop: a "window/showMessageRequest" of the
// scripted server opens it, its keys choose or dismiss, and the answer reaches the server.

#include <gtest/gtest.h>

#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/tests/copilot/copilot_editor.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

using testing::CopilotEditor;
using testing::FakeCopilot;
using testing::json;
using testing::server_request;

std::vector<std::pair<std::string, std::string>> hints(const Dialog& d) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const KeyHint& h : d.hints) out.emplace_back(h.key, h.label);
    return out;
}

struct PromptEditor : CopilotEditor {
    PromptEditor() : CopilotEditor("text\n", testing::signed_in_script(), {80, 20}) {}
    std::optional<CopilotPromptDialog>& dialog() { return editor->state->copilot_prompt; }
    // The server asks; the test waits for the dialog to show it.
    void asks(const json& id, json params) {
        server_sends(json::array({server_request(id, "window/showMessageRequest", std::move(params))}));
        ASSERT_TRUE(turns_until([&] { return dialog() && dialog()->id == core::request_id_from_value(id).value(); }));
    }
    json answer(const json& id) {
        json response;
        EXPECT_TRUE(received([&](const FakeCopilot& f) {
            response = f.response_to(id);
            return !response.is_null();
        }));
        return response.value("result", json("no result"));
    }
    // A key typed at the dialog once it has been seen: keys sooner would be dropped.
    void key(KeyEvent k) {
        editor->pause(kQuestionKeyDelay);
        CopilotEditor::key(std::move(k));
    }
    void press(char32_t c) { key(KeyEvent::chr(c)); }
};

TEST(CopilotPrompt, TheActionsAreNumberedAndADigitAnswersWithThatAction) {
    PromptEditor e;
    e.asks(1, {{"message", "Copilot needs you to sign in again."},
               {"actions", json::array({{{"title", "Retry"}}, "Later", 5})}});
    const Dialog d = *modal_question_dialog(*e.editor->state, ModalQuestion::CopilotPrompt);
    EXPECT_EQ(d.title, "Copilot");
    EXPECT_EQ(d.body, std::vector<std::string>{"Copilot needs you to sign in again."});
    EXPECT_EQ(hints(d), (std::vector<std::pair<std::string, std::string>>{
                            {"1", "Retry"}, {"2", "Later"}, {"3", "Action 3"}, {"Esc", "Cancel"}}));
    EXPECT_EQ(d.selected_hint, 0u);
    EXPECT_NE(e.editor->screen().find("Action 3"), std::string::npos) << e.editor->screen();

    e.press(U'4');  // no such action
    EXPECT_TRUE(e.dialog());
    e.press(U'3');
    EXPECT_EQ(e.status(), "Copilot prompt answered");
    EXPECT_FALSE(e.dialog());
    EXPECT_EQ(e.answer(1), 5);
    EXPECT_EQ(e.editor->text(), "text\n") << "no key reached the editor";
}

TEST(CopilotPrompt, NineActionsAtMostAndTheSelectionWraps) {
    PromptEditor e;
    json twelve = json::array();
    for (int i = 1; i <= 12; ++i) twelve.push_back("a" + std::to_string(i));
    e.asks("twelve", {{"message", "Pick"}, {"actions", twelve}});
    EXPECT_EQ(e.dialog()->titles.size(), 9u);
    e.key(KeyEvent::key(KeyCode::Up));
    EXPECT_EQ(e.dialog()->selected, 8u) << "up from the first goes to the last";
    e.key(KeyEvent::key(KeyCode::Tab));
    EXPECT_EQ(e.dialog()->selected, 0u);
    e.press(U'k');
    e.key(KeyEvent::chr(U'j', modifier::Control));  // a Control key does nothing
    EXPECT_EQ(e.dialog()->selected, 8u);

    // A second question behind the first leaves the selection alone.
    e.server_sends(json::array({server_request(2, "window/showMessageRequest", {{"message", "Second"}})}));
    ASSERT_TRUE(e.turns_until([&] { return e.client().pending_prompts.size() == 2; }));
    EXPECT_EQ(e.dialog()->selected, 8u);
    e.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_EQ(e.answer("twelve"), "a9");

    // Then the second shows, from its first action; it has none: Enter and Esc both answer null.
    ASSERT_TRUE(e.turns_until([&] { return e.dialog() && e.dialog()->message == "Second"; }));
    EXPECT_EQ(hints(render_copilot_prompt(*e.dialog())),
              (std::vector<std::pair<std::string, std::string>>{{"Enter", "OK"}, {"Esc", "Dismiss"}}));
    e.key(KeyEvent::key(KeyCode::Down));
    EXPECT_EQ(e.dialog()->selected, 0u);
    e.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_EQ(e.status(), "Copilot prompt answered");
    EXPECT_EQ(e.answer(2), nullptr);
}

TEST(CopilotPrompt, CtrlCDismissesAndAnAnswerThatCannotBeSentKeepsTheDialog) {
    PromptEditor e;
    e.asks(7, {{"message", "Dismiss me"}, {"actions", json::array({"Yes"})}});
    e.key(KeyEvent::chr(U'c', modifier::Control));
    EXPECT_EQ(e.status(), "Copilot prompt dismissed");
    EXPECT_EQ(e.answer(7), nullptr);

    // A client still starting cannot answer yet.
    FakeCopilot silent;
    e.editor->state->copilot = start_copilot_server(silent.launch({}, "silent"), silent.dir.path());
    e.client().pending_prompts.push_back(CopilotPrompt{std::int64_t{5}, "Waiting", {"Yes"}});
    ASSERT_TRUE(e.turns_until([&] { return e.dialog().has_value(); }));
    e.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_EQ(e.status(), "Could not answer Copilot prompt");
    EXPECT_TRUE(e.dialog());
    e.key(KeyEvent::chr(U'c', modifier::Control));
    EXPECT_EQ(e.status(), "Could not dismiss Copilot prompt");

    // Without a client the dialog goes.
    e.editor->state->copilot.reset();
    e.editor->turn();
    EXPECT_FALSE(e.dialog());
}

}  // namespace
}  // namespace nembra::app
