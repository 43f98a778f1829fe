#pragma once
// A debugger whose session runs over the fake adapter, with the steps that bring it through the
// handshake and to a stop.

#include "app/src/debugger/debug_start.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/tests/debugger/fake_dap_client.hpp"

namespace nembra::app::testing {

using nlohmann::json;

inline const std::filesystem::path kFile = "/w/app.py";

// A debugger with a launch session over the fake adapter, breakpoints on lines 3 and 9.
struct SessionFixture {
    DebuggerState own{{}, {}};
    DebuggerState& debugger;
    std::pair<FakeDapClient, core::DapClient> made = FakeDapClient::make();
    FakeDapClient& adapter = made.first;

    // `into`: the debugger to run the session in, such as an editor's; else the fixture's own.
    explicit SessionFixture(DebugRequest kind = DebugRequest::Launch,
                            json caps = {{"supportsConfigurationDoneRequest", true}}, DebuggerState* into = nullptr)
        : debugger(into ? *into : own) {
        toggle_breakpoint_in(debugger.breakpoints(), kFile, 9);
        toggle_breakpoint_in(debugger.breakpoints(), kFile, 3);
        auto session = begin_debug_session(std::move(made.second), "app", "debugpy", kind, json{{"program", "/w/app.py"}},
                                           debugger.breakpoints());
        EXPECT_TRUE(session.has_value());
        debugger.install_session(std::move(*session));
        adapter.succeed("initialize", std::move(caps));
        poll();
    }
    DebugSession& session() { return *debugger.session(); }
    std::vector<std::string> poll() {
        debugger.poll_debug_session();
        std::vector<std::string> notices(debugger.notices().begin(), debugger.notices().end());
        debugger.notices().clear();
        return notices;
    }
    // Through the handshake to Running.
    void start() {
        adapter.event("initialized");
        poll();
        adapter.succeed("setBreakpoints", json{{"breakpoints", {{{"verified", true}, {"line", 4}}, {{"verified", false}}}}});
        poll();
        adapter.succeed("configurationDone");
        adapter.succeed(session().request_command);
        poll();
        adapter.succeed("threads", json{{"threads", {{{"id", 1}, {"name", "main"}}}}});
        poll();
    }
    // Stopped on thread 7 in kFile at line 4 with one scope of two locals.
    void stop() {
        adapter.event("stopped", json{{"reason", "breakpoint"}, {"threadId", 7}});
        poll();
        adapter.succeed("threads", json{{"threads", {{{"id", 1}, {"name", "main"}}, {{"id", 7}, {"name", "worker"}}}}});
        poll();
        adapter.succeed("stackTrace",
                        json{{"stackFrames",
                              {{{"id", 11}, {"name", "far"}, {"line", 1}, {"column", 1}, {"source", {{"path", std::string(5000, 'x')}}}},
                               {{"id", 12}, {"name", "work"}, {"line", 4}, {"column", 5}, {"source", {{"path", kFile.string()}}}}}}});
        poll();
        adapter.succeed("scopes", json{{"scopes", {{{"name", "Locals"}, {"variablesReference", 20}, {"expensive", false}}}}});
        poll();
        adapter.succeed("variables", json{{"variables",
                                           {{{"name", "total"}, {"value", "42"}, {"type", "int"}, {"variablesReference", 0}},
                                            {{"name", "items"}, {"value", "[1, 2]"}, {"variablesReference", 21}}}}});
        poll();
    }
};

}  // namespace nembra::app::testing
