// g++ 12 takes the JSON inside an answered outcome for maybe uninitialized once the channel's
// send is inlined here.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include "app/src/debugger/debug_commands.hpp"
#include "app/src/debugger/debug_start.hpp"
#include "app/tests/debugger/session_fixture.hpp"

namespace nembra::app {
namespace {

using nlohmann::json;
using testing::FakeDapClient;
using testing::kFile;
using testing::SessionFixture;
namespace dc = debug_command;

// Walks the handshake one answer at a time. waiting() lists the requests the adapter has not
// answered yet, so each check shows both what was sent and what is still held back.
TEST(DebugSession, TheHandshakeSendsLaunchThenBreakpointsThenConfigurationDone) {
    SessionFixture f;
    // The first message sent is the initialize request. What it declares unsupported here, such as
    // runInTerminal, an adapter should not ask for later.
    EXPECT_EQ(f.adapter.sent.front()["arguments"],
              (json{{"adapterID", "debugpy"}, {"clientID", "nembra"}, {"clientName", "nembra"}, {"columnsStartAt1", true},
                    {"linesStartAt1", true}, {"locale", "en-US"}, {"pathFormat", "path"},
                    {"supportsMemoryReferences", false}, {"supportsProgressReporting", false},
                    {"supportsRunInTerminalRequest", false}, {"supportsVariablePaging", true},
                    {"supportsVariableType", true}}));
    EXPECT_EQ(f.session().phase, DebugPhase::Configuring);
    // The launch goes out before any breakpoint and stays unanswered through the configuration, so
    // the session must not wait for its answer before going on.
    EXPECT_EQ(f.adapter.waiting(), std::vector<std::string>{"launch"});
    EXPECT_EQ(f.adapter.arguments("launch"), (json{{"program", "/w/app.py"}}));

    f.adapter.event("initialized");
    f.poll();
    EXPECT_EQ(f.adapter.waiting(), (std::vector<std::string>{"launch", "setBreakpoints"}));  // configurationDone waits
    // Lines on the wire count from 1, while the editor's rows count from 0.
    EXPECT_EQ(f.adapter.arguments("setBreakpoints"),
              (json{{"breakpoints", {{{"line", 3}}, {{"line", 9}}}},
                    {"source", {{"name", "app.py"}, {"path", "/w/app.py"}}},
                    {"sourceModified", false}}));
    f.adapter.succeed("setBreakpoints", json{{"breakpoints", {{{"verified", true}, {"line", 4}}, {{"verified", false}}}}});
    f.poll();
    EXPECT_EQ(f.adapter.waiting(), (std::vector<std::string>{"launch", "configurationDone"}));
    const auto& stored = f.debugger.breakpoints().at(kFile);
    EXPECT_TRUE(stored[0].verified);
    EXPECT_EQ(stored[0].shown_line(), 4u);  // the store follows the session
    EXPECT_FALSE(stored[1].verified);

    f.adapter.succeed("configurationDone");
    EXPECT_TRUE(f.poll().empty());  // not started until the launch is answered too
    // The launch answer is the last one missing, so this poll announces the start and asks for the
    // threads.
    f.adapter.succeed("launch");
    EXPECT_EQ(f.poll(), std::vector<std::string>{"Debug session app started"});
    EXPECT_EQ(f.session().phase, DebugPhase::Running);
    EXPECT_EQ(f.adapter.waiting(), std::vector<std::string>{"threads"});
    EXPECT_EQ(f.session().modules_status.kind, ModulesStatus::Kind::Unsupported);
}

TEST(DebugSession, HandshakeFailuresEndTheSession) {
    // The empty object replaces the fixture's default capabilities, so configurationDone is not
    // announced and must not be sent. The launch answer alone then completes the start.
    SessionFixture no_config(DebugRequest::Launch, json::object());
    no_config.adapter.event("initialized");
    no_config.poll();
    no_config.adapter.succeed("setBreakpoints", json{{"breakpoints", json::array()}});
    no_config.adapter.succeed("launch");
    EXPECT_EQ(no_config.poll(), std::vector<std::string>{"Debug session app started"});  // no configurationDone
    EXPECT_EQ(no_config.adapter.waiting(), std::vector<std::string>{"threads"});

    // Each failing step ends the session, which says once what failed.
    SessionFixture launch;
    // Rejected before "initialized" arrives, so the failure must be noticed without any
    // configuration having begun.
    launch.adapter.reject("launch", "no program");
    EXPECT_EQ(launch.poll(), std::vector<std::string>{"launch failed: no program"});

    SessionFixture configuration;
    configuration.adapter.event("initialized");
    configuration.poll();
    configuration.adapter.succeed("setBreakpoints", json{{"breakpoints", json::array()}});
    configuration.poll();
    configuration.adapter.reject("configurationDone", "bad order");
    EXPECT_EQ(configuration.poll(), std::vector<std::string>{"debug configuration failed: bad order"});

    // Built by hand because a SessionFixture is already past initialize when the test gets it, and
    // here that very request is to fail.
    DebuggerState debugger{{}, {}};
    auto [adapter, client] = FakeDapClient::make();
    debugger.install_session(*begin_debug_session(std::move(client), "app", "debugpy", DebugRequest::Launch, json::object(), {}));
    adapter.reject("initialize", "unsupported client");
    debugger.poll_debug_session();
    EXPECT_EQ(debugger.notices(), std::deque<std::string>{"debug adapter initialization failed: unsupported client"});

    // The failed session stays installed so that its phase can still be read, but it no longer
    // counts as active.
    for (DebuggerState* ended : {&launch.debugger, &configuration.debugger, &debugger}) {
        EXPECT_EQ(ended->session()->phase, DebugPhase::Failed);
        EXPECT_FALSE(ended->session_active());  // a new session may start
    }
}

// Each answer triggers the next request: threads, then stackTrace, scopes and variables. Every
// step therefore needs its own poll before the following request can be answered.
TEST(DebugSession, AStopFetchesThreadsFramesScopesAndVariables) {
    SessionFixture f;
    f.start();
    f.adapter.event("stopped", json{{"reason", "breakpoint"}, {"threadId", 7}});
    EXPECT_EQ(f.poll(), std::vector<std::string>{"Debugger stopped: breakpoint"});
    f.adapter.succeed("threads", json{{"threads", {{{"id", 1}, {"name", "main"}}, {{"id", 7}, {"name", "worker"}}}}});
    f.poll();
    // This is an index into the thread list, not an id: thread 7, which stopped, is the second
    // entry. The request below carries the id.
    EXPECT_EQ(f.session().selected_thread, 1u);
    EXPECT_EQ(f.adapter.arguments("stackTrace"), (json{{"levels", 512}, {"startFrame", 0}, {"threadId", 7}}));
    f.adapter.succeed("stackTrace",
                      json{{"stackFrames",
                            {{{"id", 11}, {"name", "far"}, {"line", 1}, {"column", 1}, {"source", {{"path", std::string(5000, 'x')}}}},
                             {{"id", 12}, {"name", "work"}, {"line", 4}, {"column", 5}, {"source", {{"path", kFile.string()}}}}}}});
    f.poll();
    ASSERT_EQ(f.session().frames.size(), 1u);  // the frame with an overlong path is dropped
    // With the first frame dropped, frame 12 becomes the top one and its scopes are the ones
    // requested.
    EXPECT_EQ(f.adapter.arguments("scopes"), (json{{"frameId", 12}}));
    EXPECT_EQ(debug_stopped_line_in(f.debugger, kFile), 3u);
    EXPECT_EQ(debug_stopped_line_in(f.debugger, "/w/other.py"), std::nullopt);
    EXPECT_TRUE(debug_gutter_state(f.debugger, kFile).stopped_here);

    f.adapter.succeed("scopes", json{{"scopes", {{{"name", "Locals"}, {"variablesReference", 20}, {"expensive", false}}}}});
    f.poll();
    // The scope is not marked expensive, so its variables are requested without the user expanding
    // it.
    EXPECT_TRUE(f.session().scopes.at(0).loading);
    f.adapter.succeed("variables", json{{"variables",
                                         {{{"name", "total"}, {"value", "42"}, {"type", "int"}, {"variablesReference", 0}},
                                          {{"name", "items"}, {"value", "[1, 2]"}, {"variablesReference", 21}}}}});
    f.poll();
    EXPECT_FALSE(f.session().scopes[0].loading);
    // One row for the scope and one for each of its two variables. Row 2 is therefore "items", the
    // only variable with children.
    EXPECT_EQ(debug_variable_row_count(f.session()), 3u);

    // Expanding fetches the children once; collapsing keeps them.
    EXPECT_TRUE(toggle_variable_row(f.session(), 0, true));  // a scope row: nothing
    EXPECT_TRUE(toggle_variable_row(f.session(), 1, true));  // no children: nothing
    // arguments() gives null when no such request is waiting, which shows that the two toggles
    // above sent nothing.
    EXPECT_EQ(f.adapter.arguments("variables"), nullptr);
    EXPECT_TRUE(toggle_variable_row(f.session(), 2, true));
    EXPECT_EQ(f.adapter.arguments("variables"), (json{{"count", 512}, {"start", 0}, {"variablesReference", 21}}));
    f.adapter.succeed("variables", json{{"variables", {{{"name", "0"}, {"value", "1"}, {"variablesReference", 0}}}}});
    f.poll();
    // The fetched child adds a fourth row below "items". Collapsing hides it again, and the second
    // expansion shows it from the kept data.
    EXPECT_EQ(debug_variable_row_count(f.session()), 4u);
    EXPECT_TRUE(toggle_variable_row(f.session(), 2, false));
    EXPECT_EQ(debug_variable_row_count(f.session()), 3u);
    EXPECT_TRUE(toggle_variable_row(f.session(), 2, true));
    EXPECT_EQ(f.adapter.arguments("variables"), nullptr);  // already fetched
    EXPECT_EQ(debug_variable_row_count(f.session()), 4u);

    // Frames belong to the stop and are cleared when the target runs on, while the threads are
    // kept.
    f.adapter.event("continued");
    f.poll();
    EXPECT_EQ(f.session().phase, DebugPhase::Running);
    EXPECT_TRUE(f.session().frames.empty());
    EXPECT_EQ(f.session().threads.size(), 2u);
    EXPECT_EQ(debug_stopped_line_in(f.debugger, kFile), std::nullopt);
}

TEST(DebugSession, ControlsNeedAThreadAndOneAtATime) {
    SessionFixture f;
    // Reduces an outcome to the error text, or to "<done>" for anything that is not a failure, so
    // refusals and successes compare as strings.
    auto failure = [&](DebugCommand command) {
        auto outcome = run_debug_command(f.debugger, command, "/w", kFile, 0);
        auto* failed = std::get_if<debug_outcome::Failed>(&outcome);
        return failed ? failed->text : "<done>";
    };
    // No thread is known before the first threads answer.
    EXPECT_EQ(failure(dc::Control{DebugControl::Continue}), "the debug target is not stopped");
    // Pause does not require a stopped target, so it gets as far as the check for a thread.
    EXPECT_EQ(failure(dc::Control{DebugControl::Pause}), "the debug session has no selected thread");
    EXPECT_EQ(failure(dc::StartProfile{"app"}), "a debug session is already active");
    f.start();
    f.stop();
    EXPECT_EQ(failure(dc::Control{DebugControl::Next}), "<done>");
    EXPECT_EQ(f.adapter.arguments("next"), (json{{"threadId", 7}}));
    // The first step is still unanswered, and a second one is refused rather than queued behind
    // it.
    EXPECT_EQ(failure(dc::Control{DebugControl::Next}), "DAP adapter request queue is full");
    EXPECT_EQ(f.poll(), std::vector<std::string>{"Debug command next requested"});

    // A stop that arrives with the step's answer is kept: the answer is older.
    f.adapter.succeed("next");
    f.adapter.event("stopped", json{{"reason", "step"}, {"threadId", 7}});
    f.poll();
    EXPECT_EQ(f.session().phase, DebugPhase::Stopped);
    EXPECT_EQ(f.adapter.waiting(), std::vector<std::string>{"threads"});
    f.adapter.succeed("threads", json{{"threads", {{{"id", 7}, {"name", "worker"}}}}});
    f.poll();

    EXPECT_EQ(failure(dc::Control{DebugControl::Continue}), "<done>");
    // No "continued" event is sent here, so the answer by itself has to move the session to
    // Running.
    f.adapter.succeed("continue");
    f.poll();
    EXPECT_EQ(f.session().phase, DebugPhase::Running);
}

TEST(DebugSession, StopDisconnectsAndAFailedDisconnectRestoresThePhase) {
    // An attached process is left alive, hence terminateDebuggee is false in the disconnect below.
    SessionFixture f(DebugRequest::Attach);
    f.start();
    ASSERT_TRUE(std::holds_alternative<debug_outcome::Done>(
        run_debug_command(f.debugger, dc::Control{DebugControl::Disconnect}, "/w", kFile, 0)));
    EXPECT_EQ(f.adapter.arguments("disconnect"), (json{{"restart", false}, {"terminateDebuggee", false}}));
    EXPECT_EQ(f.session().phase, DebugPhase::Terminating);
    // A refused disconnect puts back the phase held before it, here Running, so the user can go on
    // or try again.
    f.adapter.reject("disconnect", "busy");
    EXPECT_EQ(f.poll(), std::vector<std::string>{"Debug command disconnect failed: busy"});
    EXPECT_EQ(f.session().phase, DebugPhase::Running);
    run_debug_command(f.debugger, dc::Control{DebugControl::Disconnect}, "/w", kFile, 0);
    f.adapter.succeed("disconnect");
    EXPECT_EQ(f.poll(), std::vector<std::string>{"Debug session disconnected"});
    EXPECT_EQ(f.session().phase, DebugPhase::Terminated);
    f.adapter.die();
    EXPECT_TRUE(f.poll().empty());  // an ended session is not reported again
}

// An answer to a control normally sets or restores a phase. Once the session has ended it must
// not, or the session would count as active again and block a new start.
TEST(DebugSession, AControlAnsweredAfterTheEndLeavesTheSessionEnded) {
    // A program that runs to its end: the continue's answer is read in the same turn as
    // "terminated", or after it.
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "the adapter dies" : "terminated");
        SessionFixture f;
        f.start();
        f.stop();
        ASSERT_TRUE(send_debug_control(f.session(), DebugControl::Continue));
        // Lets the adapter take in the request first, so that it can still answer it after the
        // end.
        f.adapter.read();
        // The two cases differ in timing. A dead adapter is noticed by a poll of its own before
        // the answer comes, while the exit events and the answer are read in the same poll.
        if (dies) {
            f.adapter.die();
            f.poll();
        } else {
            f.adapter.event("exited", json{{"exitCode", 0}});
            f.adapter.event("terminated");
        }
        f.adapter.succeed("continue");
        f.poll();
        EXPECT_EQ(f.session().phase, dies ? DebugPhase::Failed : DebugPhase::Terminated);
        EXPECT_FALSE(f.debugger.session_active());
    }
    // Nor does a disconnect refused after the end.
    SessionFixture f;
    f.start();
    // A refusal would otherwise restore the phase from before the disconnect. The "terminated"
    // that came ahead of it has to win.
    ASSERT_TRUE(send_debug_control(f.session(), DebugControl::Disconnect));
    f.adapter.event("terminated");
    f.adapter.reject("disconnect", "already gone");
    f.poll();
    EXPECT_EQ(f.session().phase, DebugPhase::Terminated);
}

TEST(DebugSession, RestartNeedsTheAdaptersSupportAndNothingKeepsTheUserFromStopping) {
    auto command = [](SessionFixture& f, DebugControl control) {
        auto outcome = run_debug_command(f.debugger, dc::Control{control}, "/w", kFile, 0);
        auto* failed = std::get_if<debug_outcome::Failed>(&outcome);
        return failed ? failed->text : "<done>";
    };
    SessionFixture plain;  // like debugpy: no "supportsRestartRequest"
    plain.start();
    // The refusal comes from the editor itself, and the empty list below shows that no request
    // reached the adapter.
    EXPECT_EQ(command(plain, DebugControl::Restart),
              "the debug adapter does not support restart; stop the session and start it again");
    EXPECT_EQ(plain.adapter.waiting(), std::vector<std::string>{});
    // These capabilities replace the default set, so configurationDone has to be named again
    // beside restart.
    SessionFixture restarts(DebugRequest::Launch,
                            json{{"supportsConfigurationDoneRequest", true}, {"supportsRestartRequest", true}});
    restarts.start();
    EXPECT_EQ(command(restarts, DebugControl::Restart), "<done>");
    EXPECT_EQ(restarts.adapter.waiting(), std::vector<std::string>{"restart"});

    // A control that is never answered does not hold the stop back; its late answer is ignored.
    EXPECT_EQ(command(restarts, DebugControl::Disconnect), "<done>");
    EXPECT_EQ(restarts.adapter.waiting(), (std::vector<std::string>{"restart", "disconnect"}));
    // Taken as the answer to the current control, this would end the Terminating phase too early.
    restarts.adapter.succeed("restart");
    restarts.poll();
    EXPECT_EQ(restarts.session().phase, DebugPhase::Terminating);
    // A disconnect that is not answered either: a second stop ends the session at once.
    EXPECT_EQ(command(restarts, DebugControl::Disconnect), "<done>");
    EXPECT_EQ(restarts.poll(), std::vector<std::string>{"Debug session stopped"});
    EXPECT_EQ(restarts.session().phase, DebugPhase::Terminated);
    EXPECT_TRUE(core::dap_client_is_closed(restarts.session().client));  // the adapter is stopped
    EXPECT_FALSE(restarts.debugger.session_active());
}

// Covers both outcomes of a time-out: an ordinary control fails and the session lives on, but an
// unanswered disconnect ends it.
TEST(DebugSession, ARequestThatGetsNoAnswerTimesOut) {
    SessionFixture f;
    f.start();
    f.stop();
    // Moves the deadline to the present instead of waiting it out, so the next poll finds it
    // passed. It needs a pending control, as it dereferences pending_control.
    auto expire = [&] { f.session().pending_control->reply.deadline = std::chrono::steady_clock::now(); };

    ASSERT_TRUE(send_debug_control(f.session(), DebugControl::Next));
    EXPECT_EQ(f.session().pending_control->reply.timeout, core::DAP_REQUEST_TIMEOUT);
    // A poll before the deadline must leave the control pending.
    f.poll();
    expire();
    EXPECT_EQ(f.poll(), std::vector<std::string>{"Debug command next failed: the debug adapter did not answer next "
                                                 "within 30 seconds"});
    // The step never took effect as far as the session knows, so it is still stopped and can take
    // another control.
    EXPECT_EQ(f.session().phase, DebugPhase::Stopped);

    // The stop that follows waits less, and its time-out ends the session.
    ASSERT_TRUE(send_debug_control(f.session(), DebugControl::Disconnect));
    // The disconnect has its own limit, 5 seconds instead of 30, as the message below shows.
    EXPECT_EQ(f.session().pending_control->reply.timeout, kDebugDisconnectTimeout);
    expire();
    EXPECT_EQ(f.poll(), (std::vector<std::string>{
                            "Debug command disconnect failed: the debug adapter did not answer disconnect within 5 seconds",
                            "Debug session ended; the debug adapter was stopped"}));
    EXPECT_EQ(f.session().phase, DebugPhase::Terminated);
    EXPECT_TRUE(core::dap_client_is_closed(f.session().client));
}

TEST(DebugSession, EventsFillTheConsoleAndTheNotices) {
    SessionFixture f;
    f.start();
    // A CR before the LF is dropped, so this gives the lines "a" and "b".
    f.adapter.event("output", json{{"category", "stdout"}, {"output", "a\r\nb\n"}});
    // Telemetry is not meant for the user and does not reach the console.
    f.adapter.event("output", json{{"category", "telemetry"}, {"output", "secret\n"}});
    // Output without a category is shown too, and a lone LF makes an empty line.
    f.adapter.event("output", json{{"output", "\n"}});
    (void)f.adapter.stderr_lines.try_send("warning");
    (void)f.adapter.reverse_requests.try_send(core::DapReverseRequest{5, "runInTerminal", nullptr});
    f.adapter.event("exited", json{{"exitCode", 3}});
    // An exit code that is not a whole number yields no notice, so the poll below reports only the
    // code 3.
    f.adapter.event("exited", json{{"exitCode", 3.5}});
    EXPECT_EQ(f.poll(), std::vector<std::string>{"Debug target exited with code 3"});
    EXPECT_EQ(f.session().console, (std::deque<std::string>{"a", "b", "", "[adapter] warning"}));
    // Every line so far has had its LF, so no unfinished line carries over into the pieces below.
    f.session().console.clear();

    // Pieces of one line are joined, each category's on its own line, until its LF comes.
    const std::pair<const char*, const char*> pieces[] = {
        {"stderr", "err"}, {"stderr", "or: "}, {"stderr", "no file\nnext"}, {"stdout", "out"},
        {"stdout", "put\n"}, {"stdout", "\n"}, {"stderr", " line\n"},
    };
    // Traced: "err", "or: " and "no file" join into one line and "next" starts another. "out"
    // comes from the other category, so it opens its own line and becomes "output". The lone LF
    // adds an empty line, and " line" stands by itself because stdout came between it and "next".
    for (const auto& [category, output] : pieces) f.adapter.event("output", json{{"category", category}, {"output", output}});
    f.poll();
    EXPECT_EQ(f.session().console, (std::deque<std::string>{"error: no file", "next", "output", "", " line"}));
    // The editor's reply to the runInTerminal request sits unread in the channel. Reading it makes
    // it the last message sent.
    f.adapter.read();
    const json& answer = f.adapter.sent.back();
    // The adapter's request is refused with a reason instead of being left without an answer.
    EXPECT_EQ(answer["success"], false);
    EXPECT_EQ(answer["message"], "nembra does not yet support DAP runInTerminal; use adapter output or attach");

    f.adapter.event("terminated");
    EXPECT_EQ(f.poll(), std::vector<std::string>{"Debug session terminated"});
    EXPECT_EQ(f.session().phase, DebugPhase::Terminated);
}

// The reason given for the broken connection is appended to the notice after a colon. Without one,
// the notice is just the first part.
TEST(DebugSession, AnAdapterWhoseConnectionBrokeSaysWhy) {
    SessionFixture f;
    f.start();
    f.adapter.die("invalid DAP Content-Length  x; adapter stderr: Traceback");
    EXPECT_EQ(f.poll(), std::vector<std::string>{
                            "debug adapter stopped unexpectedly: invalid DAP Content-Length  x; adapter stderr: Traceback"});
    EXPECT_EQ(f.session().phase, DebugPhase::Failed);
}

TEST(DebugSession, AnAdapterThatDiesWhileStoppedEndsTheSessionAndKeepsTheBreakpoints) {
    SessionFixture f;
    f.start();
    f.stop();
    ASSERT_EQ(f.session().phase, DebugPhase::Stopped);
    f.adapter.die();
    EXPECT_EQ(f.poll(), std::vector<std::string>{"debug adapter stopped unexpectedly"});
    EXPECT_EQ(f.session().phase, DebugPhase::Failed);
    // The death is reported once. Later polls find the session already ended and add nothing.
    EXPECT_TRUE(f.poll().empty());
    // The marker for the stopped line must go with the session, as there is no longer a program
    // standing there.
    EXPECT_EQ(debug_stopped_line_in(f.debugger, kFile), std::nullopt);
    // Breakpoints belong to the user and outlive the session that sent them.
    EXPECT_EQ(f.debugger.breakpoints().at(kFile).size(), 2u);
    // Toggling still works on the ended session's copy, without a word to the dead adapter.
    EXPECT_TRUE(std::holds_alternative<debug_outcome::Done>(run_debug_command(f.debugger, dc::Breakpoint{}, "/w", kFile, 19)));
    EXPECT_EQ(f.debugger.breakpoints().at(kFile).size(), 3u);
    EXPECT_FALSE(f.debugger.session_active());
}

TEST(DebugSession, BreakpointTogglesDuringASessionSendTheFileAndStaleAnswersAreDropped) {
    SessionFixture f;
    f.start();
    auto toggled = toggle_session_breakpoint(f.session(), "/W/APP.PY", 19);  // the same file, another spelling
    ASSERT_TRUE(toggled);
    EXPECT_TRUE(*toggled);
    EXPECT_EQ(f.adapter.arguments("setBreakpoints")["breakpoints"], (json{{{"line", 3}}, {{"line", 9}}, {{"line", 20}}}));
    EXPECT_EQ(f.adapter.arguments("setBreakpoints")["source"]["path"], "/w/app.py");
    toggle_session_breakpoint(f.session(), kFile, 2);  // removes line 3
    // The first answer is for three lines the file no longer holds.
    f.adapter.succeed("setBreakpoints", json{{"breakpoints", {{{"verified", true}}, {{"verified", true}}, {{"verified", true}}}}});
    f.poll();
    EXPECT_FALSE(f.debugger.breakpoints().at(kFile).at(0).verified);
    f.adapter.succeed("setBreakpoints", json{{"breakpoints", {{{"verified", true}, {"line", 10}}}}});
    f.poll();
    const auto& list = f.debugger.breakpoints().at(kFile);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].resolved_line, 10u);
    EXPECT_FALSE(list[1].verified);  // fewer answers than lines: only the first is updated
}

}  // namespace
}  // namespace nembra::app
