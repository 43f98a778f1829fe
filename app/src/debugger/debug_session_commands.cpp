// What the user asks of a running session: its breakpoints and the execution controls.
#include "core/src/path_utf8.hpp"

#include "app/src/debugger/debug_session.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using nlohmann::json;

constexpr std::string_view kRestartUnsupported =
    "the debug adapter does not support restart; stop the session and start it again";

// How one control maps to its DAP request. `notice` tells whether sending it is reported as
// "requested" in the notices.
struct ControlRequest {
    const char* command;
    const char* no_thread;  // the refusal without a selected thread; null when none is needed
    bool notice;
};

ControlRequest control_request(DebugControl control) {
    switch (control) {
        case DebugControl::Continue: return {"continue", "the debug target is not stopped", true};
        case DebugControl::Pause: return {"pause", "the debug session has no selected thread", false};
        case DebugControl::Next: return {"next", "the debug target is not stopped", true};
        case DebugControl::StepIn: return {"stepIn", "the debug target is not stopped", true};
        case DebugControl::StepOut: return {"stepOut", "the debug target is not stopped", true};
        case DebugControl::Restart: return {"restart", nullptr, false};
        case DebugControl::Disconnect: return {"disconnect", nullptr, false};
    }
    // Reached only by a value outside the enumeration; the switch covers each named control.
    return {"", nullptr, false};
}

// Keeps the list's order, which matters twice: the adapter's answers are matched by position, and
// the result is compared with the lines sent to detect a change.
std::vector<std::uint64_t> requested_lines(const std::vector<DebugBreakpoint>& list) {
    std::vector<std::uint64_t> lines;
    lines.reserve(list.size());
    for (const DebugBreakpoint& b : list) lines.push_back(b.line);
    return lines;
}

}  // namespace

std::expected<void, core::DapError> send_set_breakpoints(DebugSession& session, const std::filesystem::path& path) {
    // A source path must be JSON text; a file whose name is not UTF-8 cannot be named to the
    // adapter, so it is reported instead of sent.
    if (!core::path_utf8(path))
        return std::unexpected(core::DapError::protocol("the file name is not valid UTF-8"));
    auto file = session.breakpoints.find(path);
    std::vector<std::uint64_t> lines;
    // setBreakpoints replaces the adapter's whole set for a source. A file no longer in the map is
    // therefore sent with an empty list, which is how its last breakpoint gets removed on the
    // adapter's side.
    if (file != session.breakpoints.end()) lines = requested_lines(file->second);
    json breakpoints = json::array();
    for (std::uint64_t line : lines) breakpoints.push_back(json{{"line", line}});
    // A path that ends in a separator has no file name; the name is then sent as null, while the
    // path still identifies the source.
    const std::string name = platform::path_text(path.filename());
    json source{{"name", name.empty() ? json(nullptr) : json(name)}, {"path", platform::path_text(path)}};
    auto sent = core::send_dap_request(
        session.client, "setBreakpoints",
        json{{"source", std::move(source)}, {"breakpoints", std::move(breakpoints)}, {"sourceModified", false}});
    if (!sent) return std::unexpected(std::move(sent.error()));
    // The lines go along with the reply, so the answer can be checked against the list as it is
    // when the answer arrives.
    session.pending_breakpoint_syncs.push_back(PendingBreakpointSync{path, std::move(lines), std::move(*sent)});
    return {};
}

void sync_session_breakpoints(DebugSession& session) {
    // The "initialized" event and the "initialize" answer can come in either order, and both
    // handlers call this. The first call finds a condition missing and returns; the second does
    // the work. After "configurationDone" there is nothing left to do here, as later changes go
    // out one file at a time.
    if (session.configuration_done_sent || !session.initialized || !(session.pending_launch || session.launch_answered))
        return;
    for (const auto& [path, list] : session.breakpoints) {
        // A file that cannot be sent fails the whole session, so the target is not started with
        // part of its breakpoints missing.
        if (auto sent = send_set_breakpoints(session, path); !sent) {
            fail_debug_session(session, "could not configure breakpoints for " + platform::path_text(path) + ": " +
                                           core::display_dap_error(sent.error()));
            return;
        }
    }
    // With no breakpoints this goes straight on to "configurationDone". Otherwise the syncs just
    // queued hold it back, and the per-turn call finishes the job when they are answered.
    send_configuration_done(session);
}

std::expected<bool, core::DapError> toggle_session_breakpoint(DebugSession& session, const std::filesystem::path& path,
                                                              std::uint64_t line0) {
    std::filesystem::path key;
    // `line0` counts from zero while the map holds lines from one, so the first line, 0, is stored
    // as 1. The file is then sent under `key`, as filled in by the toggle, and not under the
    // caller's path.
    const bool added = toggle_breakpoint_in(session.breakpoints, path, line0 + 1, &key) == BreakpointToggle::Added;
    // An ended session's adapter is gone: its copy is only kept for the store.
    if (session.initialized && session.active()) {
        // The map has already changed at this point; a failed send reports its error without
        // undoing the toggle.
        if (auto sent = send_set_breakpoints(session, key); !sent) return std::unexpected(std::move(sent.error()));
    }
    return added;
}

void apply_set_breakpoints_reply(DebugSession& session, const PendingBreakpointSync& sync,
                                 const core::DapOutcome& outcome) {
    if (!outcome) {
        push_debug_notice(session,
                          "Breakpoint sync failed for " + platform::path_text(sync.path) + ": " + core::display_dap_error(outcome.error()));
        return;
    }
    auto answer = core::read_set_breakpoints_response(*outcome);
    if (!answer) {
        push_debug_notice(session, "Adapter returned malformed breakpoints for " + platform::path_text(sync.path));
        return;
    }
    // The file is looked up again because the map may have changed meanwhile. If 10 and 20 were
    // sent and the list now also holds 15, pairing by position could give one line's result to
    // another, so the answer is dropped.
    auto file = session.breakpoints.find(sync.path);
    // A list changed since the request has sent its own.
    if (file == session.breakpoints.end() || requested_lines(file->second) != sync.lines) return;
    // Answers come in the order of the request. With three breakpoints and two answers, the first
    // two are updated and the third keeps its earlier state.
    const std::size_t pairs = std::min(file->second.size(), answer->breakpoints.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        DebugBreakpoint& b = file->second[i];
        const core::ResolvedBreakpoint& resolved = answer->breakpoints[i];
        b.verified = resolved.verified;
        b.resolved_line = resolved.line;
        b.message = resolved.message ? std::optional(cap_debug_text(*resolved.message)) : std::nullopt;
    }
}

std::expected<void, std::string> send_debug_control(DebugSession& session, DebugControl control) {
    // A control the adapter leaves unanswered never keeps the user from stopping: its reply is
    // given up, and a second stop while a disconnect waits ends the session at once.
    if (control == DebugControl::Disconnect && session.pending_control) {
        // The first disconnect is already on its way; asking again skips the wait for its answer
        // or timeout.
        if (session.pending_control->control == DebugControl::Disconnect) {
            stop_debug_adapter(session, "Debug session stopped");
            return {};
        }
        session.pending_control.reset();
    }
    // One control waits for an answer at a time, and a second is refused with the client's own
    // "queue full" text. A disconnect does not get caught here, since the slot was emptied above.
    if (session.pending_control) return std::unexpected(core::display_dap_error(core::DapError::queue_full()));
    if (control == DebugControl::Restart && !debug_capability(session, "supportsRestartRequest"))
        return std::unexpected(std::string(kRestartUnsupported));
    const ControlRequest request = control_request(control);
    json arguments = json::object();
    if (request.no_thread) {
        // The selection is an index and the list is cleared on each stop, so between a stop and
        // its threads reply these controls are refused.
        if (!session.selected_thread || *session.selected_thread >= session.threads.size())
            return std::unexpected(std::string(request.no_thread));
        arguments["threadId"] = session.threads[*session.selected_thread].id;
    }
    // Replaces the arguments altogether. A launched program is ended with the session, while one
    // that was attached to is left running.
    if (control == DebugControl::Disconnect)
        arguments = json{{"restart", false}, {"terminateDebuggee", session.request_kind == DebugRequest::Launch}};
    // Taken before the phase moves to Terminating, so that a rejected disconnect can put the old
    // phase back.
    const DebugPhase before = session.phase;
    auto sent = core::send_dap_request(session.client, request.command, std::move(arguments),
                                       control == DebugControl::Disconnect ? kDebugDisconnectTimeout
                                                                           : core::DAP_REQUEST_TIMEOUT);
    if (!sent) return std::unexpected(core::display_dap_error(sent.error()));
    // Changed only once the request is out; a failed send leaves the phase alone. Terminating also
    // tells the per-turn check that the connection may now close without this being an unexpected
    // stop.
    if (control == DebugControl::Disconnect) session.phase = DebugPhase::Terminating;
    session.pending_control = PendingControl{request.command, control, before, std::move(*sent), false};
    if (request.notice) push_debug_notice(session, std::string("Debug command ") + request.command + " requested");
    return {};
}

// Called with the control already taken out of its slot, because this may call stop_debug_adapter,
// which empties that slot.
void handle_debug_control_reply(DebugSession& session, const PendingControl& control, const core::DapOutcome& outcome) {
    // The session's end (a "terminated" event, a failure) is final: a reply read after it,
    // even in the same turn, never brings the session back.
    const bool ended = !session.active();
    if (!outcome) {
        const core::DapError& error = outcome.error();
        push_debug_notice(session, "Debug command " + control.command + " failed: " + core::dap_error_reason(error));
        // A failed step, continue, pause or restart costs only the notice. What follows concerns a
        // disconnect in a session that has not ended yet.
        if (control.control != DebugControl::Disconnect || ended) return;
        // A refusal leaves the session as it was; an adapter that is gone or does not answer
        // is stopped, so a new session can start.
        if (error.kind == core::DapError::Kind::Rejected) session.phase = control.phase_before;
        else stop_debug_adapter(session, "Debug session ended; the debug adapter was stopped");
        return;
    }
    switch (control.control) {
        case DebugControl::Disconnect:
            if (!ended) session.phase = DebugPhase::Terminated;
            push_debug_notice(session, "Debug session disconnected");
            break;
        case DebugControl::Continue:
        case DebugControl::Next:
        case DebugControl::StepIn:
        case DebugControl::StepOut:
            // Events are taken in before replies, so after a short step the "stopped" event can be
            // handled before the step's own answer. Setting Running then would hide the new stop
            // and discard its frames.
            if (control.stopped_since || ended) break;
            session.phase = DebugPhase::Running;
            session.stop_reason.reset();
            clear_debug_frames(session);
            break;
        // Neither answer says where the target stands; the phase moves when the adapter's events
        // report it.
        case DebugControl::Pause:
        case DebugControl::Restart: break;
    }
}

}  // namespace nembra::app
