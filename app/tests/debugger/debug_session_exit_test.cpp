// The editor's exit with a session over a real adapter process that launches a debuggee of its
// own group and does not end it on "disconnect".
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Once the program has exited its pid is free, and another program may hold it by the time the
// editor ends: that program's group is left alone.
TEST(DebugSessionExit, TheProgramsPidIsForgottenOnceItExited) {
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::setpgid(0, 0);
        for (;;) ::pause();
    }
    ::setpgid(other, other);
    struct Reaped {
        pid_t pid;
        bool done = false;
        ~Reaped() {
            if (!done && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
        }
    } reaped{other};
    auto client = core::spawn_dap_client(core::testing::fake_adapter(), {"normal"}, std::nullopt);
    ASSERT_TRUE(client) << client.error().text();
    DebuggerState debugger{{}, {}};
    auto session =
        begin_debug_session(std::move(*client), "app", "fake", DebugRequest::Launch, json{{"program", "/w/app"}}, {});
    ASSERT_TRUE(session);
    debugger.install_session(std::move(*session));
    std::string frames;
    for (const json& event : {json{{"seq", 90}, {"type", "event"}, {"event", "process"},
                                   {"body", {{"name", "app"}, {"systemProcessId", other}}}},
                              json{{"seq", 91}, {"type", "event"}, {"event", "exited"}, {"body", {{"exitCode", 0}}}}}) {
        const std::string body = event.dump();
        frames += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    ASSERT_TRUE(core::send_dap_request(debugger.session()->client, "raw", json{{"text", frames}}));
    ASSERT_TRUE(eventually([&] {
        debugger.poll_debug_session();
        return std::ranges::count(debugger.notices(), std::string("Debug target exited with code 0")) == 1;
    }));

    debugger.end_session_at_exit(std::chrono::seconds(1));
    // A SIGKILL sent by the exit would win over this signal.
    ::kill(other, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    reaped.done = true;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << "the editor killed a process group that was no longer the program's";
}

}  // namespace
}  // namespace nembra::app
