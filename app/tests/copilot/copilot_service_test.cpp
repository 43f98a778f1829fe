// `:copilot` through the real run loop: it starts the client the configuration left off, once.
#include <gtest/gtest.h>

#include "app/tests/copilot/copilot_fake.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

TEST(CopilotCommand, StartsTheServiceOnceWhenTheConfigurationLeftItOff) {
    testing::FakeCopilot fake;
    RunLoopStartup startup = startup_with("x\n");
    startup.launch_directory = fake.dir.path();
    const CopilotLaunch launch = fake.launch();
    startup.config.copilot_enabled = false;
    startup.config.copilot_command = launch.command;
    startup.config.copilot_args = launch.args;
    Editor e(std::move(startup), {80, 10});
    EXPECT_FALSE(e.state->copilot) << "disabled in the configuration";

    // Types an ex command, presses Enter and returns the status message it left, or an empty
    // string if there is none. The lambda keeps a reference to the editor, so the state it reads
    // is the current one.
    auto command = [&](std::string_view text) {
        e.type(":" + std::string(text));
        e.feed({KeyEvent::key(KeyCode::Enter)});
        return e.state->status_message.value_or("");
    };
    EXPECT_EQ(command("copilot"), "Copilot service enabled; use :health to inspect or sign in");
    ASSERT_TRUE(e.state->copilot);
    // The predicate has to turn the loop itself: the server answers asynchronously, and its
    // replies are taken in during a turn.
    EXPECT_TRUE(core::testing::eventually([&] {
        e.turn();
        return testing::is_running(*e.state->copilot);
    }));
    EXPECT_EQ(e.state->copilot->root, fake.dir.path());
    EXPECT_EQ(command("copilot"), "Copilot service is already enabled");
    command("q!");
}

// The configured program does not exist at first, so the first command fails. Once the file is in
// place the same command succeeds, which shows that a failed start is not remembered as an enabled
// service.
TEST(CopilotCommand, AFailedStartCanBeRetried) {
    testing::FakeCopilot fake;
    RunLoopStartup startup = startup_with("x\n");
    startup.launch_directory = fake.dir.path();
    const CopilotLaunch launch = fake.launch();
    // The platform's executable suffix is added so that the copied program can be started under
    // this name.
    const std::filesystem::path server = fake.dir / ("copilot-server" NEMBRA_EXECUTABLE_SUFFIX);
    startup.config.copilot_enabled = false;
    startup.config.copilot_command = platform::path_text(server);
    startup.config.copilot_args = launch.args;
    Editor e(std::move(startup), {80, 10});

    auto command = [&](std::string_view text) {
        e.type(":" + std::string(text));
        e.feed({KeyEvent::key(KeyCode::Enter)});
        return e.state->status_message.value_or("");
    };
    EXPECT_TRUE(command("copilot").starts_with("E: ")) << "the server program is not there yet";
    // Puts the fake server's program at the configured path without touching the configuration, so
    // the retry differs from the first attempt only in the file being there.
    std::filesystem::copy_file(platform::text_path(launch.command), server);
    EXPECT_EQ(command("copilot"), "Copilot service enabled; use :health to inspect or sign in");
    EXPECT_TRUE(core::testing::eventually([&] {
        e.turn();
        return testing::is_running(*e.state->copilot);
    }));
    command("q!");
}

}  // namespace
}  // namespace nembra::app
