// The editor's exit with a session over a real adapter process that launches a debuggee of its
// own group and does not end it on "disconnect".
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "app/src/debugger/debug_start.hpp"
#include "app/src/debugger/debugger.hpp"
#include "core/tests/dap/dap_test_support.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

using nlohmann::json;
using nembra::core::testing::eventually;

// Running, not a zombie waiting to be reaped.
bool running(std::int64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}

TEST(DebugSessionExit, ALaunchedDebuggeeEndsWithTheEditorAndAnAttachedOneIsLeft) {
    for (const DebugRequest kind : {DebugRequest::Launch, DebugRequest::Attach}) {
        const bool launch = kind == DebugRequest::Launch;
        SCOPED_TRACE(launch ? "launch" : "attach");
        nembra::testing::TempDir dir;
        const std::string record = (dir / "disconnects").string();
        auto client = core::spawn_dap_client(core::testing::fake_adapter(), {"launcher", record}, std::nullopt);
        ASSERT_TRUE(client) << client.error().text();
        DebuggerState debugger{{}, {}};
        auto session = begin_debug_session(std::move(*client), "app", "fake", kind, json{{"program", "/w/app"}}, {});
        ASSERT_TRUE(session);
        debugger.install_session(std::move(*session));
        ASSERT_TRUE(eventually([&] {
            debugger.poll_debug_session();
            return debugger.session()->debuggee_pid.has_value();
        }));
        const std::int64_t debuggee = *debugger.session()->debuggee_pid;
        ASSERT_TRUE(running(debuggee));

        debugger.end_session_at_exit(std::chrono::seconds(5));
        EXPECT_FALSE(debugger.has_session());
        std::ifstream sent(record);
        std::string line;
        ASSERT_TRUE(std::getline(sent, line)) << "no disconnect";
        EXPECT_EQ(json::parse(line), (json{{"restart", false}, {"terminateDebuggee", launch}}));
        if (launch) {
            EXPECT_TRUE(eventually([&] { return !running(debuggee); })) << "the launched debuggee outlived the editor";
        } else {
            EXPECT_TRUE(running(debuggee)) << "detaching ended the attached process";
            ::kill(static_cast<pid_t>(-debuggee), SIGKILL);
        }
    }
}

}  // namespace
}  // namespace nembra::app
