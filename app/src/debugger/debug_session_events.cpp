// The session's side of the conversation: the adapter's events, its reverse requests and
// standard error, and every reply the session waits for, taken in once per turn.
#include <algorithm>
#include <limits>

#include "app/src/debugger/debug_session.hpp"
#include "app/src/state/logging.hpp"

namespace nembra::app {
namespace {

// Used both for a modules request that fails with the connection and for the closed-connection
// check, so either way of noticing gives the same reason.
constexpr std::string_view kDebugAdapterStopped = "debug adapter stopped unexpectedly";

using nlohmann::json;

std::optional<std::int64_t> signed_member(const json& body, const char* name) {
    if (!body.is_object()) return std::nullopt;
    auto it = body.find(name);
    if (it == body.end()) return std::nullopt;
    // The JSON library counts unsigned values as integers too, so they are split off here and
    // range checked below: 18446744073709551615 does not fit and yields nothing. Floating-point
    // numbers, even whole ones such as 5.0, yield nothing as well.
    if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

// The pointer refers to the string inside `body` and holds only as long as that value lives
// unchanged. Null stands for a missing member as well as for one of another type.
const std::string* text_member(const json& body, const char* name) {
    if (!body.is_object()) return nullptr;
    auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::string error_text(const core::DapError& error) { return core::display_dap_error(error); }

void answer_reverse_requests(DebugSession& session) {
    // Each request gets a refusal, so the adapter is not left waiting for an answer. If the
    // refusal itself cannot be sent, the session fails.
    while (auto request = core::try_recv_dap_reverse_request(session.client)) {
        std::string message = request->command == "runInTerminal"
                                  ? "nembra does not yet support DAP runInTerminal; use adapter output or attach"
                                  : "nembra does not support this DAP reverse request";
        auto answered = core::answer_dap_reverse_request(session.client, *request, false, std::move(message), nullptr);
        if (!answered)
            fail_debug_session(session, "Could not reject " + request->command + ": " + error_text(answered.error()));
    }
}

// Begins the chain that fills the panel for a stop: the threads requested here lead to a stack
// trace, then scopes, then variables, each step sent by the reply handler before it.
void on_stopped(DebugSession& session, const json& body) {
    std::string text = "stopped";
    if (const std::string* description = text_member(body, "description")) text = cap_debug_text(*description);
    else if (const std::string* reason = text_member(body, "reason")) text = cap_debug_text(*reason);
    session.stop_reason = text;
    session.phase = DebugPhase::Stopped;
    // Tells handle_debug_control_reply that the resume it will read about is older than this stop.
    if (session.pending_control) session.pending_control->stopped_since = true;
    const auto thread = signed_member(body, "threadId");
    // A threads answer asked for before the stop may describe another moment, so it is given up.
    // List and selection are cleared before the new request: if the event names no thread, nothing
    // is preferred and the first thread gets selected.
    session.pending_threads.reset();
    clear_debug_frames(session);
    session.threads.clear();
    session.selected_thread.reset();
    request_debug_threads(session, thread);
    push_debug_notice(session, "Debugger stopped: " + text);
}

// Adapters send a line in as many pieces as it was written in (lldb-vscode one per read of the
// debuggee's pipe): a piece without its LF leaves the line open for the next piece of the
// same category.
void on_output(DebugSession& session, const json& body) {
    const std::string* category = text_member(body, "category");
    // Telemetry is meant for the tool, not for the user, and stays out of the console.
    if (category && *category == "telemetry") return;
    const std::string* output = text_member(body, "output");
    if (!output || output->empty()) return;
    const std::string kind = category ? *category : std::string("console");
    // Continues only a line left open by the same category. After "ab\ncd" the console ends with
    // the open line "cd"; a following "ef\n" makes it "cdef" and closes it. Had another category
    // or an adapter error come between, "ef" would start its own line.
    bool continues = session.open_output_category == kind;
    std::string_view rest = *output;
    while (!rest.empty()) {
        const auto lf = rest.find('\n');
        push_debug_console_line(session, rest.substr(0, lf), continues);
        continues = false;
        if (lf == std::string_view::npos) {
            // Has to follow the push, which resets the open category. Text ending in LF skips
            // this, so its line stays closed.
            session.open_output_category = kind;
            break;
        }
        rest.remove_prefix(lf + 1);
    }
}

// Takes up what the adapter learned about a breakpoint later, such as when its module gets loaded.
// An event without a source path, with an overlong path or without a non-negative integer line is
// ignored, since it could not be matched.
void on_breakpoint(DebugSession& session, const json& body) {
    if (!body.is_object()) return;
    auto bp = body.find("breakpoint");
    if (bp == body.end() || !bp->is_object()) return;
    auto source = bp->find("source");
    if (source == bp->end() || !source->is_object()) return;
    const std::string* path = text_member(*source, "path");
    if (!path || path->size() > kDebugPathMaxBytes) return;
    auto line_it = bp->find("line");
    if (line_it == bp->end() || !line_it->is_number_unsigned()) return;
    const auto line = line_it->get<std::uint64_t>();
    auto file = std::find_if(session.breakpoints.begin(), session.breakpoints.end(),
                             [&](const auto& entry) { return debug_paths_match(entry.first, *path); });
    if (file == session.breakpoints.end()) return;
    for (DebugBreakpoint& b : file->second) {
        // The adapter may name the line asked for or the one it moved the breakpoint to. A
        // breakpoint set on 10 and resolved to 12 is found by an event for either. The first match
        // takes the update.
        if (b.line != line && b.resolved_line != line) continue;
        auto verified = bp->find("verified");
        // A missing or non-boolean member counts as not verified.
        b.verified = verified != bp->end() && verified->is_boolean() && verified->get<bool>();
        b.resolved_line = line;
        const std::string* message = text_member(*bp, "message");
        b.message = message ? std::optional(cap_debug_text(*message)) : std::nullopt;
        return;
    }
}

void handle_event(DebugSession& session, const core::DapEvent& event) {
    const json& body = event.body;
    if (event.event == "initialized") {
        session.initialized = true;
        sync_session_breakpoints(session);
    } else if (event.event == "stopped") {
        on_stopped(session, body);
    } else if (event.event == "continued") {
        // Covers a target that resumes without a control from here, and does the same as a
        // successful continue reply: the frames of the last stop no longer hold.
        session.phase = DebugPhase::Running;
        session.stop_reason.reset();
        clear_debug_frames(session);
    } else if (event.event == "exited") {
        // Its pid is free now and may soon be another program's, whose group the editor's exit
        // must not kill.
        session.debuggee_pid.reset();
        if (auto code = signed_member(body, "exitCode"))
            push_debug_notice(session, "Debug target exited with code " + std::to_string(*code));
    } else if (event.event == "terminated") {
        session.phase = DebugPhase::Terminated;
        push_debug_notice(session, "Debug session terminated");
    } else if (event.event == "output") {
        on_output(session, body);
    } else if (event.event == "breakpoint") {
        on_breakpoint(session, body);
    } else if (event.event == "thread") {
        // Refreshed only during a stop, with the current selection kept by thread id. The reply
        // also reloads the stack trace of the selected thread.
        if (session.phase == DebugPhase::Stopped) request_debug_threads(session, std::nullopt);
    } else if (event.event == "process") {
        // Zero and negative values are refused: where process ids are signalled, they stand for
        // groups and not for one process.
        if (auto pid = signed_member(body, "systemProcessId"); pid && *pid > 0) session.debuggee_pid = pid;
    } else if (event.event == "module") {
        // The event's own content is not read; it only marks the list as outdated, and the whole
        // list is asked for again.
        session.modules_wanted = true;
        request_debug_modules(session);
    }
}

// Takes a slot's reply once it has arrived, emptying the slot first.
template <typename Poll>
auto take_reply(std::optional<core::PendingDapRequest>& slot, Poll poll) -> decltype(poll(*slot)) {
    // An empty slot and an unanswered request both give nothing. Emptying an answered slot before
    // the handler runs matters because a handler may use it again: on_modules_reply asks for
    // modules anew, and that request is skipped while the slot is filled.
    if (!slot) return std::nullopt;
    auto reply = poll(*slot);
    if (reply) slot.reset();
    return reply;
}

void on_initialize_reply(DebugSession& session, const core::DapOutcome& reply) {
    if (!reply) {
        fail_debug_session(session, "debug adapter initialization failed: " + core::dap_error_reason(reply.error()));
        return;
    }
    // Must be stored before anything below, because the configuration step reads the capabilities
    // to decide whether to send "configurationDone".
    session.capabilities = *reply;
    auto sent = core::send_dap_request(session.client, session.request_command, session.launch_arguments);
    if (!sent) {
        fail_debug_session(session, "could not send " + session.request_command + " request: " + error_text(sent.error()));
        return;
    }
    // Set before the sync, which demands that the launch is out. The launch answer is not awaited
    // here: an adapter may hold it back until the configuration is done, and waiting would block
    // both sides.
    session.pending_launch = std::move(*sent);
    session.phase = DebugPhase::Configuring;
    sync_session_breakpoints(session);
}

void on_modules_reply(DebugSession& session, std::expected<core::ModulesResponse, core::DapError> reply) {
    if (!reply) {
        const std::string text = cap_debug_text(error_text(reply.error()));
        session.modules_status = {ModulesStatus::Kind::Failed, text};
        // An adapter that dies fails the requests it had open: the session says why it ended,
        // whichever of the two the loop happens to notice first. One that already ended stays
        // as it ended.
        if (!session.active())
            push_debug_notice(session, "Could not load debug modules: " + text);
        else if (reply.error().kind == core::DapError::Kind::Transport)
            fail_debug_session(session, std::string(kDebugAdapterStopped));
        else
            fail_debug_session(session, "Could not load debug modules: " + text);
    } else {
        auto& modules = reply->modules;
        // The list is cut to the limit even though the request named the same count, since an
        // adapter may ignore it.
        if (modules.size() > kDebugMaxModules) modules.resize(kDebugMaxModules);
        // Control bytes become spaces, so a text stays on one line and its words stay apart. Bytes
        // from 0x80 up are left alone, which keeps multi-byte characters whole for the cut that
        // follows.
        auto clean = [](std::optional<std::string>& text, std::size_t limit) {
            if (!text) return;
            for (char& c : *text)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
            *text = cap_debug_text(*text, limit);
        };
        for (core::DebugModule& module : modules) {
            // The name is a plain string while `clean` takes an optional one, so it is wrapped for
            // the call and unwrapped afterwards; it holds a value throughout.
            std::optional<std::string> name = std::move(module.name);
            clean(name, kDebugTextMaxBytes);
            module.name = std::move(*name);
            clean(module.version, kDebugTextMaxBytes);
            clean(module.symbolStatus, kDebugTextMaxBytes);
            clean(module.path, kDebugPathMaxBytes);
            clean(module.symbolFilePath, kDebugPathMaxBytes);
        }
        session.modules = std::move(modules);
        // The adapter's total is believed only if it is not below the number held: 2048 modules
        // kept of a reported 5000 gives 5000, but 10 modules with a reported 3 gives 10.
        session.modules_total = reply->totalModules && *reply->totalModules >= session.modules.size()
                                    ? *reply->totalModules
                                    : session.modules.size();
        session.modules_status = {ModulesStatus::Kind::Loaded, {}};
    }
    // Sends the request that "module" events asked for while this reply was pending; without such
    // an event it does nothing.
    request_debug_modules(session);
}

void on_threads_reply(DebugSession& session, std::expected<core::ThreadsResponse, core::DapError>&& reply) {
    if (!reply) {
        push_debug_notice(session, "Could not load debug threads: " + error_text(reply.error()));
        return;
    }
    auto& threads = reply->threads;
    // A preferred thread beyond the limit is cut off with the rest, and the selection then falls
    // back to the first one.
    if (threads.size() > kDebugMaxThreads) threads.resize(kDebugMaxThreads);
    for (auto& thread : threads) thread.name = cap_debug_text(thread.name);
    session.threads = std::move(threads);
    session.selected_thread.reset();
    if (!session.threads.empty()) {
        // The first thread is the fallback; a match by id overrides it. With 7 preferred and the
        // threads 3, 7 and 9, index 1 is selected.
        session.selected_thread = 0;
        if (session.preferred_thread_id) {
            for (std::size_t i = 0; i < session.threads.size(); ++i)
                if (session.threads[i].id == *session.preferred_thread_id) session.selected_thread = i;
        }
    }
    // The preference serves one reply. Later requests work it out again from the selection at that
    // time.
    session.preferred_thread_id.reset();
    // The threads are also listed at the start, while the target runs; a stack trace is asked for
    // only in a stop.
    if (session.phase == DebugPhase::Stopped && session.selected_thread)
        request_debug_stack_trace(session, session.threads[*session.selected_thread].id);
}

void on_stack_trace_reply(DebugSession& session, std::expected<core::StackTraceResponse, core::DapError> reply) {
    if (!reply) {
        push_debug_notice(session, "Could not load stack frames: " + error_text(reply.error()));
        return;
    }
    auto& frames = reply->stackFrames;
    if (frames.size() > kDebugMaxFrames) frames.resize(kDebugMaxFrames);
    // Such frames are removed whole instead of having the path cut, so the frames kept carry a
    // path that names the real file. This comes before the selection, which thus refers to the
    // list as shown.
    std::erase_if(frames, [](const core::DebugStackFrame& frame) {
        return frame.source && frame.source->path && frame.source->path->size() > kDebugPathMaxBytes;
    });
    for (auto& frame : frames) {
        frame.name = cap_debug_text(frame.name);
        if (frame.source && frame.source->name) frame.source->name = cap_debug_text(*frame.source->name);
    }
    session.frames = std::move(frames);
    session.selected_frame.reset();
    if (!session.frames.empty()) {
        // The adapter lists the innermost frame first, so the place of the stop is selected and
        // its scopes are requested without any action by the user.
        session.selected_frame = 0;
        request_debug_scopes(session, session.frames[0].id);
    }
}

void on_scopes_reply(DebugSession& session, std::expected<core::ScopesResponse, core::DapError> reply) {
    if (!reply) {
        push_debug_notice(session, "Could not load variable scopes: " + error_text(reply.error()));
        return;
    }
    auto& scopes = reply->scopes;
    if (scopes.size() > kDebugMaxScopes) scopes.resize(kDebugMaxScopes);
    session.scopes.clear();
    for (const core::RawScope& scope : scopes)
        session.scopes.push_back(ScopeNode{cap_debug_text(scope.name), {}, scope.variablesReference, scope.expensive, true});
    // Runs after the list is complete, so index i names the same scope when the reply is read. A
    // scope whose request cannot be sent is marked as not loading, and the others go on.
    for (std::size_t i = 0; i < session.scopes.size(); ++i) {
        auto sent = core::send_dap_request(session.client, "variables",
                                           json{{"variablesReference", session.scopes[i].variables_reference},
                                                {"start", 0},
                                                {"count", kDebugVariablesPerReply}});
        if (!sent) {
            session.scopes[i].loading = false;
            push_debug_notice(session, "Could not request variables: " + error_text(sent.error()));
            continue;
        }
        session.pending_variables.push_back(PendingVariables{i, std::nullopt, std::move(*sent)});
    }
}

void cap_variable(core::DebugVariable& variable) {
    variable.name = cap_debug_text(variable.name);
    variable.value = cap_debug_text(variable.value);
    if (variable.type) variable.type = cap_debug_text(*variable.type);
}

void on_variables_reply(DebugSession& session, const PendingVariables& pending,
                        std::expected<core::VariablesResponse, core::DapError> reply) {
    // The node the request was for, when every index still holds.
    core::DebugVariable* node = nullptr;
    ScopeNode* scope = pending.scope < session.scopes.size() ? &session.scopes[pending.scope] : nullptr;
    if (scope && pending.path) {
        std::vector<core::DebugVariable>* level = &scope->children;
        // Follows the path from the scope's children down: {0, 2} ends at the third child of the
        // first variable. An index out of range clears both pointers, and the reply finds no
        // target.
        for (std::size_t index : *pending.path) {
            if (index >= level->size()) {
                node = nullptr;
                level = nullptr;
                break;
            }
            node = &(*level)[index];
            level = &node->children;
        }
        if (!level) scope = nullptr;
    }
    if (!reply) {
        // The node stays expanded without children. Collapsing it and expanding it again sends a
        // new request.
        if (pending.path && node) node->loading = false;
        else if (!pending.path && scope) scope->loading = false;
        push_debug_notice(session, "Could not load variables: " + error_text(reply.error()));
        return;
    }
    if (!scope || (pending.path && !node)) return;
    const std::size_t total = debug_variable_node_count(session);
    // What is still free under the limit for the whole tree: with 4000 nodes held, 96 of a
    // 512-entry reply are kept. This check is needed besides the one made on expansion, since
    // several replies may be pending at once and each can bring up to 512 nodes.
    const std::size_t room = total >= kDebugMaxVariableNodes ? 0 : kDebugMaxVariableNodes - total;
    auto& variables = reply->variables;
    // The minimum includes the present size, so this only shortens the list. It is cut before the
    // texts are capped, which saves work on entries that would be dropped.
    variables.resize(std::min({variables.size(), kDebugVariablesPerReply, room}));
    for (auto& variable : variables) cap_variable(variable);
    if (pending.path) {
        node->children = std::move(variables);
        node->loading = false;
    } else {
        scope->children = std::move(variables);
        scope->loading = false;
    }
}

// Polls a list of pending requests, removing each answered entry by moving the last into its
// place and polling that position again.
template <typename Entry, typename Poll, typename Handle>
void drain_pending_list(std::vector<Entry>& list, Poll poll, Handle handle) {
    for (std::size_t i = 0; i < list.size();) {
        auto reply = poll(list[i].reply);
        if (!reply) {
            ++i;
            continue;
        }
        Entry entry = std::move(list[i]);
        // The test keeps the last entry from being moved onto itself. Order is lost, which does no
        // harm because each entry carries its own target.
        if (i + 1 != list.size()) list[i] = std::move(list.back());
        list.pop_back();
        // The entry is out of the list before the handler runs, so the handler sees only replies
        // still awaited and does not depend on the list's storage.
        handle(entry, std::move(*reply));
    }
}

}  // namespace

// One turn of the session. Events come before replies, so a "stopped" or "terminated" event can
// overrule an older answer read in the same turn. The replies are then polled in the order in
// which they lead to one another, so a follow-up that is answered fast enough can still be taken
// in this turn.
void debug_handle_session_event(DebugSession& session) {
    answer_reverse_requests(session);
    while (auto event = core::try_recv_dap_event(session.client)) handle_event(session, *event);
    while (auto line = core::try_recv_dap_stderr_line(session.client)) push_debug_console_line(session, "[adapter] " + *line);

    if (auto reply = take_reply(session.pending_initialize, core::poll_dap_value_reply)) on_initialize_reply(session, *reply);
    drain_pending_list(session.pending_breakpoint_syncs, core::poll_dap_value_reply, [&](const PendingBreakpointSync& sync, const core::DapOutcome& outcome) {
        apply_set_breakpoints_reply(session, sync, outcome);
    });
    // Placed after the breakpoint answers, because the last of them may just have cleared the way.
    send_configuration_done(session);
    if (auto reply = take_reply(session.pending_configuration_done, core::poll_dap_value_reply)) {
        if (!*reply) {
            fail_debug_session(session, "debug configuration failed: " + core::dap_error_reason(reply->error()));
        } else {
            session.configuration_complete = true;
            announce_debug_start_if_ready(session);
        }
    }
    if (auto reply = take_reply(session.pending_launch, core::poll_dap_value_reply)) {
        if (!*reply) {
            fail_debug_session(session, session.request_command + " failed: " + core::dap_error_reason(reply->error()));
        } else {
            session.launch_answered = true;
            announce_debug_start_if_ready(session);
        }
    }
    if (auto reply = take_reply(session.pending_modules, core::poll_dap_modules_reply)) on_modules_reply(session, std::move(*reply));
    if (session.pending_control) {
        if (auto reply = core::poll_dap_value_reply(session.pending_control->reply)) {
            // Moved out and the slot emptied before the handler runs: a failed disconnect leads to
            // stop_debug_adapter, which resets the slot and would otherwise destroy the object the
            // handler is reading.
            PendingControl control = std::move(*session.pending_control);
            session.pending_control.reset();
            handle_debug_control_reply(session, control, *reply);
        }
    }
    // Threads, stack trace, scopes and variables are polled in this order because each handler may
    // fill the slot or list polled next.
    if (auto reply = take_reply(session.pending_threads, core::poll_dap_threads_reply)) on_threads_reply(session, std::move(*reply));
    if (auto reply = take_reply(session.pending_stack_trace, core::poll_dap_stack_trace_reply))
        on_stack_trace_reply(session, std::move(*reply));
    if (auto reply = take_reply(session.pending_scopes, core::poll_dap_scopes_reply)) on_scopes_reply(session, std::move(*reply));
    drain_pending_list(session.pending_variables, core::poll_dap_variables_reply,
                       [&](const PendingVariables& entry, std::expected<core::VariablesResponse, core::DapError> reply) {
                           on_variables_reply(session, entry, std::move(reply));
                       });

    // Checked last, so that events and replies received before the connection closed can still end
    // the session in their own way. While Terminating, a close is expected and the disconnect's
    // reply decides the outcome; an ended session keeps the reason it has.
    if (core::dap_client_is_closed(session.client) && session.phase != DebugPhase::Terminating &&
        session.phase != DebugPhase::Terminated && session.phase != DebugPhase::Failed) {
        std::optional<std::string> reason = core::dap_client_stop_reason(session.client);
        std::string text = reason ? std::string(kDebugAdapterStopped) + ": " + *reason : std::string(kDebugAdapterStopped);
        log_message(LogLevel::Error, "dap", text);
        fail_debug_session(session, std::move(text));
    }
}

}  // namespace nembra::app
