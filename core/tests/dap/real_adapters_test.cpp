// The client against real debug adapters: debugpy on a small Python script and lldb-vscode on
// a small C program built here with -g. Each walks one session through initialize, launch, a
// breakpoint, threads, stack, scopes, variables, a step, and continue to the end, and every
// reply must read as its record.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/src/executable_lookup.hpp"
#include "core/tests/dap/dap_test_support.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/process_signals.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;
using testing::eventually;
using testing::reply;

// Bounds one wait, not the whole walk: each reply or event waited for gets its own 60 seconds.
constexpr auto kBound = std::chrono::seconds(60);

// A session's editor side: keeps every event, answers every reverse request with a refusal.
class Session {
public:
    // Takes the client over, so the caller's moved-from object must not be used afterwards.
    explicit Session(DapClient client) : client_(std::move(client)) {}

    // Returns without waiting, so a caller can send further requests while this one is still open;
    // the launch of debugpy depends on that. If sending fails, the expectation is recorded and an
    // empty request is returned, so the test goes on.
    PendingDapRequest send(std::string_view command, json arguments) {
        auto request = send_dap_request(client_, command, std::move(arguments));
        EXPECT_TRUE(request) << command;
        return request ? std::move(*request) : PendingDapRequest{};
    }

    // Suits only a request whose reply depends on nothing more from the client; otherwise use send
    // and call await later.
    json request(std::string_view command, json arguments) {
        auto pending = send(command, std::move(arguments));
        return await(pending, command);
    }

    // Polls for the reply and pumps on each turn, so events are kept and reverse requests answered
    // meanwhile. An adapter that waits for such an answer before it replies would otherwise stall
    // until the bound.
    json await(PendingDapRequest& pending, std::string_view command) {
        DapPoll<json> got;
        EXPECT_TRUE(eventually([&] { pump(); return (got = poll_dap_value_reply(pending)).has_value(); }, kBound))
            << command << " got no reply; stderr: " << stderr_text();
        // An empty poll means that no reply came, a filled one may still hold the adapter's error.
        // Both are recorded as failures and give a null JSON value.
        if (!got) return nullptr;
        EXPECT_TRUE(got->has_value()) << command << ": " << display_dap_error(got->error());
        return got->value_or(nullptr);
    }

    // Like request, but the poll function passed in decides which record the body is read as.
    // After a timeout or an error the result is a default record, which the caller must check for
    // emptiness before it takes a first element.
    template <typename T>
    T typed(std::string_view command, json arguments, DapPoll<T> (*poll)(PendingDapRequest&)) {
        auto pending = send(command, std::move(arguments));
        DapPoll<T> got;
        EXPECT_TRUE(eventually([&] { pump(); return (got = poll(pending)).has_value(); }, kBound)) << command;
        if (!got) return T{};
        EXPECT_TRUE(got->has_value()) << command << ": " << display_dap_error(got->error());
        return got->value_or(T{});
    }

    // The next event of that name after those already taken; the events before it are dropped.
    DapEvent wait_event(std::string_view name) {
        std::optional<DapEvent> found;
        EXPECT_TRUE(eventually([&] {
            pump();
            // The search starts at the oldest kept event, so one that arrived during an earlier
            // wait is found at once.
            auto it = std::find_if(events_.begin(), events_.end(), [&](const DapEvent& e) { return e.event == name; });
            if (it == events_.end()) return false;
            found = *it;
            // The match goes too, so a second wait for "stopped" cannot be met by the first stop.
            // Events must therefore be waited for in their order of arrival: waiting for a later
            // one discards those before it.
            events_.erase(events_.begin(), it + 1);
            return true;
        }, kBound)) << "no " << name << " event; stderr: " << stderr_text();
        return found.value_or(DapEvent{});
    }

    // Holds just the lines pump has already taken from the client, joined with line feeds for
    // failure messages.
    std::string stderr_text() const {
        std::string all;
        for (const auto& line : stderr_) all += line + "\n";
        return all;
    }

private:
    // Empties the client's three queues into this session; it has to run inside each waiting loop,
    // as nothing else here fills events_ and stderr_.
    void pump() {
        while (auto event = try_recv_dap_event(client_)) events_.push_back(std::move(*event));
        while (auto line = try_recv_dap_stderr_line(client_)) stderr_.push_back(std::move(*line));
        // The refusal is sent as an unsuccessful answer with a null body. A failure to send it is
        // ignored here and would show up as a missing reply or event.
        while (auto reverse = try_recv_dap_reverse_request(client_))
            (void)answer_dap_reverse_request(client_, *reverse, false, "not supported", nullptr);
    }

    DapClient client_;
    std::vector<DapEvent> events_;
    std::vector<std::string> stderr_;
};

// The same walk for both adapters, from a launch request that is already sent.
void stop_step_and_finish(Session& session, PendingDapRequest& launch, const std::filesystem::path& source,
                          uint64_t line, std::string_view local, std::string_view local_value, bool launch_replies_late) {
    // An adapter that holds back its launch reply until configurationDone must not be waited for
    // here: the walk would stand still until the bound. Such a launch is awaited further down.
    if (!launch_replies_late) session.await(launch, "launch");
    // The protocol lets breakpoints be set once this event has come, and configurationDone ends
    // that phase. Setting the breakpoint in between puts it in place before the program can run
    // past the line.
    session.wait_event("initialized");
    // The nested braces make an array with one object in it, such as [{"line": 3}].
    json set = session.request("setBreakpoints", json{{"source", {{"path", source.string()}}},
                                                      {"breakpoints", json::array({{{"line", line}}})}});
    auto resolved = read_set_breakpoints_response(set);
    ASSERT_TRUE(resolved) << resolved.error();
    // A failed ASSERT leaves only this function, not the test that called it; the callers do
    // nothing after the call, so the walk ends there.
    ASSERT_EQ(resolved->breakpoints.size(), 1u);
    session.request("configurationDone", json::object());
    if (launch_replies_late) session.await(launch, "launch");

    DapEvent stopped = session.wait_event("stopped");
    ASSERT_TRUE(stopped.body.is_object());
    EXPECT_EQ(stopped.body.value("reason", ""), "breakpoint");
    ThreadsResponse threads = session.typed("threads", json::object(), poll_dap_threads_reply);
    ASSERT_FALSE(threads.threads.empty());
    // The thread id is optional in a stopped event, so the first listed thread stands in when it
    // is absent.
    int64_t thread = stopped.body.value("threadId", threads.threads.front().id);

    StackTraceResponse stack = session.typed("stackTrace", json{{"threadId", thread}}, poll_dap_stack_trace_reply);
    ASSERT_FALSE(stack.stackFrames.empty());
    const DebugStackFrame& top = stack.stackFrames.front();
    EXPECT_EQ(top.line, line);
    ASSERT_TRUE(top.source && top.source->path);
    // Compares file names only, so an adapter that spells the directory differently, for instance
    // with a link resolved, still passes.
    EXPECT_EQ(std::filesystem::path(*top.source->path).filename(), source.filename());

    // Frame ids and variable references hold only while the program is stopped, so scopes and
    // variables are asked for before the step below.
    ScopesResponse scopes = session.typed("scopes", json{{"frameId", top.id}}, poll_dap_scopes_reply);
    ASSERT_FALSE(scopes.scopes.empty());
    VariablesResponse vars = session.typed(
        "variables", json{{"variablesReference", scopes.scopes.front().variablesReference}}, poll_dap_variables_reply);
    auto var = std::find_if(vars.variables.begin(), vars.variables.end(),
                            [&](const DebugVariable& v) { return v.name == local; });
    ASSERT_NE(var, vars.variables.end()) << "no variable " << local;
    // The breakpoint stops before its line runs. Both programs set total to 41 one line earlier
    // and add 1 on this one, so the value must still be 41.
    EXPECT_EQ(var->value, local_value);

    // The reply only accepts the step; its end is reported by a second stopped event.
    session.request("next", json{{"threadId", thread}});
    DapEvent stepped = session.wait_event("stopped");
    EXPECT_EQ(stepped.body.value("reason", ""), "step");
    StackTraceResponse after = session.typed("stackTrace", json{{"threadId", thread}}, poll_dap_stack_trace_reply);
    ASSERT_FALSE(after.stackFrames.empty());
    // The line after the breakpoint is the print call in both programs: 3 to 4 in Python, 4 to 5
    // in C.
    EXPECT_EQ(after.stackFrames.front().line, line + 1);

    session.request("continue", json{{"threadId", thread}});
    session.wait_event("terminated");
}

class RealAdapters : public ::testing::Test {
protected:
    // Writing to an adapter that has already exited raises SIGPIPE, which would kill the whole
    // test program; ignored, it becomes a failed write.
    static void SetUpTestSuite() { platform::ignore_sigpipe(); }
};

// A Python with debugpy: the system's first, since a PATH python may be another installation.
std::optional<std::filesystem::path> python_with_debugpy() {
    std::vector<std::filesystem::path> candidates{"/usr/bin/python3"};
    if (auto found = find_executable_on_path("python3")) candidates.push_back(*found);
    for (const auto& python : candidates) {
        // Tries the import itself, with ten seconds for each candidate. An interpreter that cannot
        // be started or exits with another code than 0 is passed over.
        platform::HelperRequest probe;
        probe.program = python;
        probe.args = {"-c", "import debugpy"};
        probe.time_limit = std::chrono::milliseconds(10000);
        auto ran = platform::run_helper(probe);
        if (ran && ran->exit_code == 0) return python;
    }
    return std::nullopt;
}

TEST_F(RealAdapters, DebugpyRunsAPythonScriptToABreakpointAndOn) {
    auto python = python_with_debugpy();
    if (!python) GTEST_SKIP() << "python3 with debugpy is not installed (Debian: python3-debugpy)";
    nembra::testing::TempDir dir;
    auto script = dir.write("walk.py", "def main():\n    total = 41\n    total += 1\n    print(total)\n\nmain()\n");
    auto client = spawn_dap_client(python->string(), {"-m", "debugpy.adapter"}, dir.path());
    ASSERT_TRUE(client) << client.error().text();
    Session session(std::move(*client));
    json caps = session.request("initialize", json{{"clientID", "nembra"}, {"adapterID", "debugpy"},
                                                   {"pathFormat", "path"}, {"linesStartAt1", true},
                                                   {"columnsStartAt1", true}});
    EXPECT_TRUE(caps.value("supportsConfigurationDoneRequest", false));
    // Sent but not awaited, because debugpy replies to launch only after configurationDone; hence
    // the final true in the call below.
    auto launch = session.send("launch", json{{"program", script.string()}, {"python", python->string()},
                                              {"console", "internalConsole"}, {"cwd", dir.path().string()},
                                              {"justMyCode", true}});
    stop_step_and_finish(session, launch, script, 3, "total", "41", true);
}

TEST_F(RealAdapters, LldbVscodeRunsACProgramToABreakpointAndOn) {
    auto adapter = find_executable_on_path("lldb-vscode-16");
    if (!adapter) GTEST_SKIP() << "lldb-vscode-16 is not installed (Debian: lldb-16)";
    auto compiler = find_executable_on_path("gcc");
    if (!compiler) GTEST_SKIP() << "gcc is not installed";
    nembra::testing::TempDir dir;
    auto source = dir.write("walk.c", "#include <stdio.h>\nint main(void) {\n    int total = 41;\n    total += 1;\n"
                                      "    printf(\"%d\\n\", total);\n    return 0;\n}\n");
    auto program = dir / "walk";
    platform::HelperRequest build;
    build.program = *compiler;
    // Debug information gives the adapter lines and variable names; without optimisation total
    // stays readable and stepping follows the source lines.
    build.args = {"-g", "-O0", "-o", program.string(), source.string()};
    build.time_limit = std::chrono::milliseconds(60000);
    auto built = platform::run_helper(build);
    // Shows the compiler's own messages when it ran and failed, and the helper's error when it did
    // not run to an end.
    ASSERT_TRUE(built && built->exit_code == 0) << (built ? built->error_output : built.error().text());

    auto client = spawn_dap_client(adapter->string(), {}, dir.path());
    ASSERT_TRUE(client) << client.error().text();
    Session session(std::move(*client));
    json caps = session.request("initialize", json{{"clientID", "nembra"}, {"adapterID", "lldb-vscode"},
                                                   {"pathFormat", "path"}, {"linesStartAt1", true},
                                                   {"columnsStartAt1", true}});
    EXPECT_TRUE(caps.value("supportsConfigurationDoneRequest", false));
    auto launch = session.send("launch", json{{"program", program.string()}, {"cwd", dir.path().string()}});
    stop_step_and_finish(session, launch, source, 4, "total", "41", false);
}

}  // namespace
}  // namespace nembra::core
