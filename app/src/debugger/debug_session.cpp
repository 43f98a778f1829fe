/*
 * Sends the requests of a debug session and keeps the bounded state their answers fill. A request
 * function puts the awaited reply into a slot or list of the session and returns at once;
 * debug_handle_session_event polls those places later, and its handlers call back here for the
 * next step. A stop thus runs down a chain: threads, stack trace, scopes, variables. The start
 * runs down another, where the configuration and the launch answer may finish in either order.
 * Replies are tied to the tree by index, so whatever clears frames or scopes must also drop the
 * replies awaited for them.
 */
#include "app/src/debugger/debug_session.hpp"

#include <algorithm>

namespace nembra::app {
namespace {

using nlohmann::json;

// UTF-8 bytes 0x80 to 0xBF, which can only stand inside a character; a cut must not fall in front
// of one.
bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Takes in the C1 range 0x80 to 0x9F besides the ASCII controls and DEL. Tab counts as a control
// here, so a caller that wants to keep it has to exempt it.
bool control_character(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

std::string queue_error_text(const core::DapError& error) { return core::display_dap_error(error); }

// Visits nodes depth first, descending into expanded nodes; `visit` returns true to stop.
template <typename Node, typename Visit>
bool walk_nodes(std::vector<Node>& nodes, std::vector<std::size_t>& path, std::size_t& row, std::size_t target,
                Visit& visit) {
    // `row` is the running row number, shared by the whole recursion and handed back to the
    // caller. Starting at row 1 with node a expanded over a1 and a2, then b, the rows are a=1,
    // a1=2, a2=3, b=4; target 3 ends with the path {0, 1}.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        path.push_back(i);
        if (row == target) {
            visit(nodes[i], path);
            return true;
        }
        ++row;
        // On a hit the path is left as it stands on the way out; only nodes that did not hold the
        // target are popped again.
        if (nodes[i].expanded && walk_nodes(nodes[i].children, path, row, target, visit)) return true;
        path.pop_back();
    }
    return false;
}

// A collapsed node counts as one row even when its children are loaded, the same rule walk_nodes
// follows when it numbers rows.
std::size_t visible_nodes(const std::vector<core::DebugVariable>& nodes) {
    std::size_t count = 0;
    for (const auto& node : nodes) count += 1 + (node.expanded ? visible_nodes(node.children) : 0);
    return count;
}

std::size_t all_nodes(const std::vector<core::DebugVariable>& nodes) {
    std::size_t count = 0;
    for (const auto& node : nodes) count += 1 + all_nodes(node.children);
    return count;
}

}  // namespace

std::string_view debug_phase_label(DebugPhase phase) {
    switch (phase) {
        case DebugPhase::Initializing: return "INITIALIZING";
        case DebugPhase::Configuring: return "CONFIGURING";
        case DebugPhase::Running: return "RUNNING";
        case DebugPhase::Stopped: return "STOPPED";
        case DebugPhase::Terminating: return "TERMINATING";
        case DebugPhase::Terminated: return "TERMINATED";
        case DebugPhase::Failed: return "FAILED";
    }
    return "";
}

std::string cap_debug_text(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Steps back from the limit until the cut stands before the first byte of a character. With
    // limit 2, the bytes 61 C3 A9 have A9 at the cut, so it moves to 1 and "a" remains. The suffix
    // comes on top: a result can be up to 12 bytes longer than `limit`.
    std::size_t cut = limit;
    while (cut > 0 && continuation_byte(text[cut])) --cut;
    return std::string(text.substr(0, cut)) + " [truncated]";
}

void push_debug_notice(DebugSession& session, std::string text) {
    if (session.notices.size() >= kDebugMaxNotices) session.notices.pop_front();
    session.notices.push_back(std::move(text));
}

// The reason kept for the panel is capped, while the notice takes the text as given; the capped
// copy has to be made before the text is moved away.
void fail_debug_session(DebugSession& session, std::string text) {
    session.phase = DebugPhase::Failed;
    session.stop_reason = cap_debug_text(text);
    push_debug_notice(session, std::move(text));
}

// Closes the client first, then empties the slots so that no later turn polls a reply of the
// closed connection. Stack trace, scopes and variables go through clear_debug_frames. Threads,
// modules and console output stay readable after the end.
void stop_debug_adapter(DebugSession& session, std::string notice) {
    core::close_dap_client(session.client);
    session.pending_initialize.reset();
    session.pending_launch.reset();
    session.pending_configuration_done.reset();
    session.pending_threads.reset();
    session.pending_modules.reset();
    session.pending_control.reset();
    session.pending_breakpoint_syncs.clear();
    clear_debug_frames(session);
    session.phase = DebugPhase::Terminated;
    push_debug_notice(session, std::move(notice));
}

void push_debug_console_line(DebugSession& session, std::string_view text, bool continues_last) {
    // Any push closes the open output line, so adapter errors landing between two pieces of output
    // make the next piece start a new line. on_output marks the line open again after its own
    // push.
    session.open_output_category.reset();
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::uint32_t cp = lead;
        // Only two-byte sequences are decoded, because the C1 controls are encoded as C2 80 to C2
        // 9F: C2 85 gives 0x85 and is dropped, C3 A9 gives 0xE9 and stays. Longer sequences keep
        // the lead byte as `cp`, which is above 0x9F and so passes. A sequence cut off by the end
        // of the text is shortened to what is there.
        if (lead >= 0xC0) {
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (i + length > text.size()) length = text.size() - i;
            if (lead < 0xE0 && length == 2) cp = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        }
        // An escape byte goes but the printable rest of its sequence stays: ESC [31m leaves
        // "[31m". A carriage return before the line feed disappears here too.
        if (!(control_character(cp) && cp != '\t')) clean.append(text.substr(i, length));
        i += length;
    }
    if (continues_last && !session.console.empty()) {
        std::string last = std::move(session.console.back());
        session.console.pop_back();
        // The last line leaves the byte count before it is joined and counted again below; the
        // minimum keeps the unsigned count from wrapping.
        session.console_bytes -= std::min<std::uint64_t>(session.console_bytes, last.size());
        // A line already cut stays as it was cut.
        clean = last.size() > kDebugConsoleLineMaxBytes ? std::move(last) : last + clean;
    }
    std::string line = cap_debug_text(clean, kDebugConsoleLineMaxBytes);
    session.console_bytes += line.size();
    session.console.push_back(std::move(line));
    // Drops the oldest lines until both limits hold. One line is at most 8192 bytes plus the 12 of
    // the suffix, far under the byte limit, so the line just added survives.
    while (session.console.size() > kDebugConsoleMaxLines || session.console_bytes > kDebugConsoleMaxBytes) {
        session.console_bytes -= std::min<std::uint64_t>(session.console_bytes, session.console.front().size());
        session.console.pop_front();
    }
}

// Pending variable replies address their target by scope index and child path. Kept past this
// point, one could fill the tree of a later stop, so they go together with the scopes. The thread
// list and its selection are left alone.
void clear_debug_frames(DebugSession& session) {
    session.pending_stack_trace.reset();
    session.pending_scopes.reset();
    session.pending_variables.clear();
    session.frames.clear();
    session.scopes.clear();
    session.selected_frame.reset();
}

// The reply replaces the thread list and with it the meaning of indices, so the thread to select
// is remembered by id: the one given, else the current selection, else none. Unlike the stack
// trace and scopes requests, a failure to send this one fails the session.
void request_debug_threads(DebugSession& session, std::optional<std::int64_t> preferred_thread) {
    if (preferred_thread) session.preferred_thread_id = preferred_thread;
    else if (session.selected_thread && *session.selected_thread < session.threads.size())
        session.preferred_thread_id = session.threads[*session.selected_thread].id;
    else session.preferred_thread_id.reset();
    session.pending_threads.reset();
    auto sent = core::send_dap_request(session.client, "threads", json::object());
    if (!sent) fail_debug_session(session, "Could not request debug threads: " + queue_error_text(sent.error()));
    else session.pending_threads = std::move(*sent);
}

// Frames of the previous thread are cleared before sending, so a failed request leaves an empty
// list instead of another thread's frames.
void request_debug_stack_trace(DebugSession& session, std::int64_t thread_id) {
    clear_debug_frames(session);
    auto sent = core::send_dap_request(session.client, "stackTrace",
                                       json{{"threadId", thread_id}, {"startFrame", 0}, {"levels", kDebugMaxFrames}});
    if (!sent) push_debug_notice(session, "Could not request stack frames: " + queue_error_text(sent.error()));
    else session.pending_stack_trace = std::move(*sent);
}

void request_debug_scopes(DebugSession& session, std::int64_t frame_id) {
    // Frames and their selection stay, since only the chosen frame changed. Variable replies are
    // dropped because they index into the scopes being cleared.
    session.scopes.clear();
    session.pending_variables.clear();
    session.pending_scopes.reset();
    auto sent = core::send_dap_request(session.client, "scopes", json{{"frameId", frame_id}});
    if (!sent) push_debug_notice(session, "Could not request variable scopes: " + queue_error_text(sent.error()));
    else session.pending_scopes = std::move(*sent);
}

// Before the "initialize" answer is stored the capabilities are not an object, so every capability
// reads as false; a missing or non-boolean member does too.
bool debug_capability(const DebugSession& session, const char* name) {
    if (!session.capabilities.is_object()) return false;
    auto it = session.capabilities.find(name);
    return it != session.capabilities.end() && it->is_boolean() && it->get<bool>();
}

void request_debug_modules(DebugSession& session) {
    // A request that cannot go out yet leaves `modules_wanted` set, and the start announcement or
    // the next modules reply tries again. Three "module" events during one pending request
    // therefore cause one further request, not three.
    if (!session.modules_wanted || session.pending_modules || !session.launch_answered ||
        !session.configuration_complete)
        return;
    session.modules_wanted = false;
    if (!debug_capability(session, "supportsModulesRequest")) {
        session.modules_status = {ModulesStatus::Kind::Unsupported, {}};
        return;
    }
    session.modules_status = {ModulesStatus::Kind::Loading, {}};
    auto sent = core::send_dap_request(session.client, "modules",
                                       json{{"startModule", 0}, {"moduleCount", kDebugMaxModules}});
    if (!sent) {
        const std::string text = queue_error_text(sent.error());
        session.modules_status = {ModulesStatus::Kind::Failed, cap_debug_text(text)};
        push_debug_notice(session, "Could not request debug modules: " + text);
        return;
    }
    session.pending_modules = std::move(*sent);
}

void announce_debug_start_if_ready(DebugSession& session) {
    // Runs after the configuration and after the launch answer; whichever comes second gets past
    // this test, and `started` keeps the announcement to one.
    if (!session.launch_answered || !session.configuration_complete || session.started) return;
    if (session.phase != DebugPhase::Configuring && session.phase != DebugPhase::Running &&
        session.phase != DebugPhase::Stopped)
        return;
    session.started = true;
    // The target may have stopped already, for instance at entry. Then the phase stays Stopped and
    // the thread request made by that stop is left in place.
    if (session.phase == DebugPhase::Configuring) {
        session.phase = DebugPhase::Running;
        request_debug_threads(session, std::nullopt);
    }
    session.modules_wanted = true;
    request_debug_modules(session);
    push_debug_notice(session, "Debug session " + session.profile_name + " started");
}

void send_configuration_done(DebugSession& session) {
    // Held back while any setBreakpoints answer is awaited. It is called again each turn, so it
    // goes through once the last of them is read.
    if (!session.initialized || session.configuration_done_sent || !session.pending_breakpoint_syncs.empty()) return;
    session.configuration_done_sent = true;
    // An adapter without this capability gets no request, and the configuration counts as complete
    // right away.
    if (!debug_capability(session, "supportsConfigurationDoneRequest")) {
        session.configuration_complete = true;
        announce_debug_start_if_ready(session);
        return;
    }
    auto sent = core::send_dap_request(session.client, "configurationDone", json::object());
    if (!sent) {
        fail_debug_session(session, "could not finish debug configuration: " + queue_error_text(sent.error()));
        return;
    }
    session.pending_configuration_done = std::move(*sent);
}

void select_debug_thread(DebugSession& session, std::size_t index) {
    if (session.phase != DebugPhase::Stopped || index >= session.threads.size()) return;
    session.selected_thread = index;
    request_debug_stack_trace(session, session.threads[index].id);
}

void select_debug_frame(DebugSession& session, std::size_t index) {
    if (session.phase != DebugPhase::Stopped || index >= session.frames.size()) return;
    session.selected_frame = index;
    request_debug_scopes(session, session.frames[index].id);
}

// Must number rows exactly as toggle_variable_row does: scope A with x and a collapsed y, then
// scope B, gives 0 for A, 1 for x, 2 for y, 3 for B.
std::size_t debug_variable_row_count(const DebugSession& session) {
    std::size_t count = 0;
    for (const ScopeNode& scope : session.scopes) count += 1 + visible_nodes(scope.children);
    return count;
}

std::size_t debug_variable_node_count(const DebugSession& session) {
    std::size_t total = 0;
    for (const ScopeNode& scope : session.scopes) total += all_nodes(scope.children);
    return total;
}

std::expected<void, std::string> toggle_variable_row(DebugSession& session, std::size_t row, bool expand) {
    std::size_t at = 0;
    for (std::size_t s = 0; s < session.scopes.size(); ++s) {
        if (at == row) return {};  // a scope row
        ++at;
        std::vector<std::size_t> path;
        core::DebugVariable* found = nullptr;
        std::vector<std::size_t> found_path;
        auto visit = [&](core::DebugVariable& node, const std::vector<std::size_t>& p) {
            found = &node;
            found_path = p;
        };
        // A miss has advanced `at` past the visible rows of this scope, so it is now the row of
        // the next scope.
        if (!walk_nodes(session.scopes[s].children, path, at, row, visit)) continue;
        core::DebugVariable& node = *found;
        // Collapsing keeps the children, so opening the node again needs no request. A reply still
        // awaited is not given up either and fills the node while it is collapsed.
        if (!expand) {
            node.expanded = false;
            return {};
        }
        if (node.variablesReference < 1 || node.expanded || node.loading) return {};
        if (!node.children.empty()) {
            node.expanded = true;
            return {};
        }
        if (debug_variable_node_count(session) >= kDebugMaxVariableNodes)
            return std::unexpected("variable expansion limit reached (" + std::to_string(kDebugMaxVariableNodes) + ")");
        // The list also holds the replies that fill whole scopes, so expansion can be refused
        // while the scopes of a new frame are loading.
        if (session.pending_variables.size() >= kDebugMaxPendingVariables)
            return std::unexpected("too many variable expansions are pending");
        auto sent = core::send_dap_request(
            session.client, "variables",
            json{{"variablesReference", node.variablesReference}, {"start", 0}, {"count", kDebugVariablesPerReply}});
        if (!sent) return std::unexpected("could not request variable children: " + queue_error_text(sent.error()));
        // Set only after the request went out; a refusal or failed send leaves the node collapsed
        // and ready for another try.
        node.expanded = true;
        node.loading = true;
        // Keeps the index path instead of a pointer, because the vectors holding the node may be
        // replaced before the reply is read.
        session.pending_variables.push_back(PendingVariables{s, std::move(found_path), std::move(*sent)});
        return {};
    }
    return {};
}

}  // namespace nembra::app
