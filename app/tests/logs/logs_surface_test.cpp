#include <gtest/gtest.h>

#include <string>

#include "app/src/state/logging.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::app {
namespace {

TEST(LogsSurface, OpensFromItsKeysFollowsTheLogAndRemembersItsFilter) {
    // The process-wide log may hold lines of other runs: this run's messages are its own.
    const std::string tag = "logs surface " + std::to_string(platform::current_process_id());
    Editor editor(startup_with("text\n"), {120, 12});
    log_message(LogLevel::Warn, "config", tag + " first");
    editor.type(" m");
    ASSERT_EQ(editor.state->mode, Mode::Logs);
    editor.type("/" + tag);
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    editor.turn();  // a turn draws before it reads its key
    EXPECT_NE(editor.row(0).find(" Logs - "), std::string::npos) << editor.screen();
    EXPECT_NE(editor.row(11).find("LOGS"), std::string::npos) << editor.screen();
    EXPECT_NE(editor.row(3).find("WARN  [config] " + tag + " first"), std::string::npos) << editor.screen();

    // An entry logged while the screen is open shows on the next turn, above the older ones.
    log_message(LogLevel::Error, "write", tag + " second");
    editor.turn();
    const std::string screen = editor.screen();
    ASSERT_NE(screen.find("ERROR [write] " + tag + " second"), std::string::npos) << screen;
    EXPECT_LT(screen.find(tag + " second"), screen.find(tag + " first")) << screen;

    editor.type("3y");
    EXPECT_EQ(editor.state->status_message, "Copied selected log entry");
    ASSERT_FALSE(editor.clipboard->written.empty());
    EXPECT_TRUE(editor.clipboard->written.back().ends_with("WARN  [config] " + tag + " first"))
        << editor.clipboard->written.back();

    editor.type("q");
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->surfaces.logs);
    editor.turn();
    EXPECT_NE(editor.row(0).find("text"), std::string::npos);

    // The next opening starts from the query and the filter it was left with.
    editor.type(" m");
    ASSERT_TRUE(editor.state->surfaces.logs);
    EXPECT_EQ(editor.state->surfaces.logs->filter, LogFilter::Warn);
    EXPECT_EQ(editor.state->surfaces.logs->picker.query(), tag);
    editor.type("\033");
    EXPECT_EQ(editor.state->mode, Mode::Normal);
}

}  // namespace
}  // namespace nembra::app
