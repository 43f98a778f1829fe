/*
 * Turns a start request into a DebugSession with its "initialize" request already sent. The
 * profile is resolved and its arguments expanded before the adapter is spawned, so an error in
 * either returns without starting a process. The session then takes ownership of the client, the
 * arguments and its own tidied breakpoint lists, which its later polls work from.
 */
#include "app/src/debugger/debug_start.hpp"

#include <algorithm>

#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using nlohmann::json;

// Asks the adapter for 1-based lines; DebuggerState::stopped_location relies on this when it
// subtracts one.
json initialize_arguments(const std::string& adapter_name) {
    return json{{"clientID", "nembra"},
                {"clientName", "nembra"},
                {"adapterID", adapter_name},
                {"locale", "en-US"},
                {"linesStartAt1", true},
                {"columnsStartAt1", true},
                {"pathFormat", "path"},
                {"supportsVariableType", true},
                {"supportsVariablePaging", true},
                {"supportsRunInTerminalRequest", false},
                {"supportsProgressReporting", false},
                {"supportsMemoryReferences", false}};
}

// The session's own copy of the store: each file by requested line, one breakpoint a line.
DebugBreakpointMap session_breakpoints(const DebugBreakpointMap& store) {
    DebugBreakpointMap map = store;
    for (auto& [path, list] : map) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
        list.erase(std::unique(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.line == b.line; }),
                   list.end());
    }
    return map;
}

}  // namespace

std::expected<DebugSession, DebugProfileError> begin_debug_session(core::DapClient client, std::string_view profile,
                                                                   const std::string& adapter, DebugRequest kind,
                                                                   nlohmann::json arguments,
                                                                   const DebugBreakpointMap& store) {
    // Must come before the client is moved into the session. On failure the client is still owned
    // here and is released on return, which ends the adapter.
    auto initialize = core::send_dap_request(client, "initialize", initialize_arguments(adapter));
    if (!initialize) return std::unexpected(debug_profile_error::Initialize{core::display_dap_error(initialize.error())});
    DebugSession session(std::move(client));
    session.profile_name = std::string(profile);
    session.request_command = std::string(debug_request_text(kind));
    session.request_kind = kind;
    // Only kept for now: the launch or attach request has to wait for the answer to "initialize".
    session.launch_arguments = std::move(arguments);
    session.pending_initialize = std::move(*initialize);
    session.breakpoints = session_breakpoints(store);
    return session;
}

std::expected<DebugSession, DebugProfileError> start_debug_session(
    const std::map<std::string, DebugAdapterConfig>& adapters, const std::map<std::string, DebugProfile>& profiles,
    const DebugStartRequest& request, const DebugBreakpointMap& store) {
    auto resolved = resolve_debug_profile(adapters, profiles, request.profile, request.kind);
    if (!resolved) return std::unexpected(resolved.error());
    std::optional<std::string> file;
    // Without a focused path `file` stays empty, and the expansion is told so.
    if (request.focused_path) file = core::utf8_lossy(platform::path_text(*request.focused_path));
    auto arguments = expand_debug_arguments(resolved->profile->arguments, core::utf8_lossy(platform::path_text(request.root)), file);
    if (!arguments) return std::unexpected(debug_profile_error::InvalidArgument{arguments.error()});
    // Set after the expansion, so a requested pid replaces any "pid" the profile gave.
    if (request.pid) (*arguments)["pid"] = *request.pid;

    auto client = core::spawn_dap_client(resolved->adapter->command, resolved->adapter->args, request.root);
    if (!client)
        return std::unexpected(debug_profile_error::AdapterStart{resolved->adapter->command, client.error().text()});
    return begin_debug_session(std::move(*client), request.profile, resolved->profile->adapter, request.kind,
                               std::move(*arguments), store);
}

}  // namespace nembra::app
