/*
 * Dispatches each debug command by its type and reports the result as an outcome, without touching
 * modes or pickers. Commands that launch or attach are refused while a session is active;
 * breakpoint toggles work with or without a session, and controls need one. Launching and
 * attaching by process id meet in one helper, which installs the session once it has been created.
 */
#include "app/src/debugger/debug_commands.hpp"

#include "app/src/debugger/debug_profiles.hpp"
#include "app/src/debugger/debug_start.hpp"

namespace nembra::app {
namespace {

namespace dc = debug_command;
using namespace debug_outcome;

constexpr std::string_view kSessionActive = "a debug session is already active";

// The debugger's stored breakpoints are handed to the new session. On an error install_session is
// not reached, and the caller gets the error text.
DebugCommandOutcome start(DebuggerState& debugger, const DebugStartRequest& request) {
    auto session = start_debug_session(debugger.adapters(), debugger.profiles(), request, debugger.breakpoints());
    if (!session) return Failed{display_debug_profile_error(session.error())};
    debugger.install_session(std::move(*session));
    return Done{};
}


}  // namespace

std::vector<DebugProfileChoice> debug_profile_choices(const DebuggerState& debugger, DebugRequest kind) {
    std::vector<DebugProfileChoice> out;
    for (const auto& [name, profile] : debugger.profiles())
        if (profile.request == kind) out.push_back({name, profile.adapter});
    return out;
}

// cursor_line is 0-based and read for Breakpoint alone; focused_path is needed there and passed
// along by the two commands that start a session.
DebugCommandOutcome run_debug_command(DebuggerState& debugger, const DebugCommand& command,
                                      const std::filesystem::path& root,
                                      const std::optional<std::filesystem::path>& focused_path,
                                      std::uint64_t cursor_line) {
    const bool active = debugger.session_active();
    return std::visit(
        [&](const auto& c) -> DebugCommandOutcome {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, dc::Open>) {
                return ShowPanel{};
            } else if constexpr (std::is_same_v<T, dc::Profiles>) {
                return EditConfiguration{};
            } else if constexpr (std::is_same_v<T, dc::Start> || std::is_same_v<T, dc::Attach>) {
                if (active) return Failed{std::string(kSessionActive)};
                const bool launch = std::is_same_v<T, dc::Start>;
                auto choices = debug_profile_choices(debugger, launch ? DebugRequest::Launch : DebugRequest::Attach);
                // An empty list fails here, so the caller does not open a picker with nothing to
                // choose.
                if (choices.empty())
                    return Failed{launch ? "no launch debug profiles are configured"
                                         : "no attach debug profiles are configured"};
                if (launch) return LaunchProfiles{std::move(choices)};
                return AttachProfiles{std::move(choices)};
            } else if constexpr (std::is_same_v<T, dc::StartProfile>) {
                if (active) return Failed{std::string(kSessionActive)};
                return start(debugger, {c.profile, DebugRequest::Launch, std::nullopt, root, focused_path});
            } else if constexpr (std::is_same_v<T, dc::AttachProfile>) {
                if (active) return Failed{std::string(kSessionActive)};
                // Resolved just to report a bad profile before a process is asked for; the result
                // is dropped and the name alone goes on.
                auto resolved = resolve_debug_profile(debugger.adapters(), debugger.profiles(), c.profile,
                                                      DebugRequest::Attach);
                if (!resolved) return Failed{display_debug_profile_error(resolved.error())};
                return ChooseProcess{c.profile};
            } else if constexpr (std::is_same_v<T, dc::AttachProcess>) {
                if (active) return Failed{std::string(kSessionActive)};
                // Process id 0 counts as missing and is caught before a session is started.
                if (c.pid == 0) return Failed{display_debug_profile_error(debug_profile_error::MissingProcessId{})};
                return start(debugger, {c.profile, DebugRequest::Attach, c.pid, root, focused_path});
            } else if constexpr (std::is_same_v<T, dc::Breakpoint>) {
                if (!focused_path) return Failed{"the focused buffer has no file path"};
                DebugSession* session = debugger.session();
                if (!session) {
                    toggle_breakpoint_in(debugger.breakpoints(), *focused_path, cursor_line + 1);
                    return Done{};
                }
                auto toggled = toggle_session_breakpoint(*session, *focused_path, cursor_line);
                if (!toggled) return Failed{core::display_dap_error(toggled.error())};
                // Reached after a successful toggle only, so a refused one is not stored.
                debugger.store_session_breakpoints();
                return Done{};
            } else {
                // The remaining type is Control; a new command type without a control member would
                // fail to compile here.
                DebugSession* session = debugger.session();
                if (!session) return Failed{"no debug session is active"};
                if (auto sent = send_debug_control(*session, c.control); !sent) return Failed{sent.error()};
                return Done{};
            }
        },
        command);
}

}  // namespace nembra::app
