// The editor's exit with a session over a real adapter process that launches a debuggee of its
// own group and does not end it on "disconnect".
#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <fstream>
#include <optional>
#include <string>

#include "app/src/debugger/debug_start.hpp"
#include "app/src/debugger/debugger.hpp"
#include "core/tests/dap/dap_test_support.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/process_probe.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace os = platform::test_support;
using nlohmann::json;
using nembra::core::testing::eventually;

// Running, not a zombie waiting to be reaped.
bool running(std::int64_t pid) { return os::process_running(static_cast<long>(pid)); }

// A process of its own group, started here so that how it ended can be read: whoever ends it
// (the editor's SIGKILL, else the test's SIGTERM) shows in its exit status.
// Killed and reaped on destruction unless it has ended.
struct OwnProcess {
    std::expected<os::TestChild, platform::IoError> process = os::start_idle_group_leader();
    long pid = process ? process->pid() : -1;
    // Ends it with SIGTERM unless it has ended already; the signal that ended it.
    int end() {
        process->send(os::Signal::Terminate);
        auto ended = process->wait();
        if (!ended) return -1;
        pid = -1;
        return ended->signalled() ? ended->signal : 0;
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
    NEMBRA_ASSERT_OR_SKIP(attached.process);
    std::optional<std::int64_t> debuggee;
    const std::string sent = disconnect_at_exit(DebugRequest::Attach, json{{"processId", attached.pid}}, &debuggee);
    ASSERT_EQ(debuggee, std::optional<std::int64_t>(attached.pid)) << sent;
    EXPECT_EQ(json::parse(sent), (json{{"restart", false}, {"terminateDebuggee", false}}));
    EXPECT_EQ(attached.end(), os::signal_number(os::Signal::Terminate)) << "the editor's exit ended the attached process";
}

// Once the program has exited its pid is free, and another program may hold it by the time the
// editor ends: that program's group is left alone.
TEST(DebugSessionExit, TheProgramsPidIsForgottenOnceItExited) {
    OwnProcess other;
    NEMBRA_ASSERT_OR_SKIP(other.process);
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
    EXPECT_EQ(other.end(), os::signal_number(os::Signal::Terminate))
        << "the editor killed a process group that was no longer the program's";

}

}  // namespace
}  // namespace nembra::app
