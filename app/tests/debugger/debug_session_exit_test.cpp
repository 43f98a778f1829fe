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

// A process of its own group, started here so that how it ended can be read: whoever ends it
// (the editor's SIGKILL, else the test's SIGTERM) shows in its exit status.
struct OwnProcess {
    pid_t pid = -1;
    OwnProcess() {
        pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            for (;;) ::pause();
        }
        ::setpgid(pid, pid);
    }
    OwnProcess(const OwnProcess&) = delete;
    // Ends it with SIGTERM unless it has ended already; the signal that ended it.
    int end() {
        ::kill(pid, SIGTERM);
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    ~OwnProcess() {
        if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
    }
};

// The session's exit over the launcher adapter, which records what "disconnect" asked for.
std::string disconnect_at_exit(DebugRequest kind, const json& arguments, std::optional<std::int64_t>* debuggee) {
    nembra::testing::TempDir dir;
    const std::string record = (dir / "disconnects").string();
    auto client = core::spawn_dap_client(core::testing::fake_adapter(), {"launcher", record}, std::nullopt);
    if (!client) return client.error().text();
    DebuggerState debugger{{}, {}};
    auto session = begin_debug_session(std::move(*client), "app", "fake", kind, arguments, {});
    if (!session) return "no session";
    debugger.install_session(std::move(*session));
    if (!eventually([&] {
            debugger.poll_debug_session();
            return debugger.session()->debuggee_pid.has_value();
        }))
        return "no debuggee";
    *debuggee = debugger.session()->debuggee_pid;
    debugger.end_session_at_exit(std::chrono::seconds(5));
    if (debugger.has_session()) return "the session outlived the exit";
    std::ifstream sent(record);
    std::string line;
    return std::getline(sent, line) ? line : "no disconnect";
}

TEST(DebugSessionExit, ALaunchedDebuggeeEndsWithTheEditor) {
    std::optional<std::int64_t> debuggee;
    const std::string sent = disconnect_at_exit(DebugRequest::Launch, json{{"program", "/w/app"}}, &debuggee);
    ASSERT_TRUE(debuggee) << sent;
    EXPECT_EQ(json::parse(sent), (json{{"restart", false}, {"terminateDebuggee", true}}));
    EXPECT_TRUE(eventually([&] { return !running(*debuggee); })) << "the launched debuggee outlived the editor";
}

// An attached process is another program's: the exit only detaches, and nothing kills it.
TEST(DebugSessionExit, AnAttachedProcessIsOnlyDetached) {
    OwnProcess attached;
    std::optional<std::int64_t> debuggee;
    const std::string sent = disconnect_at_exit(DebugRequest::Attach, json{{"processId", attached.pid}}, &debuggee);
    ASSERT_EQ(debuggee, std::optional<std::int64_t>(attached.pid)) << sent;
    EXPECT_EQ(json::parse(sent), (json{{"restart", false}, {"terminateDebuggee", false}}));
    EXPECT_EQ(attached.end(), SIGTERM) << "the editor's exit ended the attached process";
}

// Once the program has exited its pid is free, and another program may hold it by the time the
// editor ends: that program's group is left alone.
TEST(DebugSessionExit, TheProgramsPidIsForgottenOnceItExited) {
    OwnProcess other;
    auto client = core::spawn_dap_client(core::testing::fake_adapter(), {"normal"}, std::nullopt);
    ASSERT_TRUE(client) << client.error().text();
    DebuggerState debugger{{}, {}};
    auto session =
        begin_debug_session(std::move(*client), "app", "fake", DebugRequest::Launch, json{{"program", "/w/app"}}, {});
    ASSERT_TRUE(session);
    debugger.install_session(std::move(*session));
    std::string frames;
    for (const json& event : {json{{"seq", 90}, {"type", "event"}, {"event", "process"},
                                   {"body", {{"name", "app"}, {"systemProcessId", other.pid}}}},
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
    EXPECT_EQ(other.end(), SIGTERM) << "the editor killed a process group that was no longer the program's";
}

}  // namespace
}  // namespace nembra::app
