#include "app/src/debugger/debug_commands.hpp"

#include "app/src/debugger/debug_profiles.hpp"
#include "app/src/loop/unavailable.hpp"

namespace nembra::app {
namespace {

namespace dc = debug_command;
using namespace debug_outcome;

constexpr std::string_view kSessionActive = "a debug session is already active";

// Starting a session needs the adapter handshake, which this build does not have yet.
DebugCommandOutcome start_session_unavailable() {
    std::string text = unavailable_feature_message("Starting a debug session");
    if (text.starts_with("E: ")) text.erase(0, 3);  // the caller adds it
    return Failed{std::move(text)};
}

}  // namespace

std::vector<DebugProfileChoice> debug_profile_choices(const DebuggerState& debugger, DebugRequest kind) {
    std::vector<DebugProfileChoice> out;
    for (const auto& [name, profile] : debugger.profiles())
        if (profile.request == kind) out.push_back({name, profile.adapter});
    return out;
}

DebugCommandOutcome run_debug_command(DebuggerState& debugger, const DebugCommand& command,
                                      const std::filesystem::path& /*root*/,
                                      const std::optional<std::filesystem::path>& focused_path,
                                      std::uint64_t cursor_line) {
    const bool active = debugger.has_session();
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
                if (choices.empty())
                    return Failed{launch ? "no launch debug profiles are configured"
                                         : "no attach debug profiles are configured"};
                if (launch) return LaunchProfiles{std::move(choices)};
                return AttachProfiles{std::move(choices)};
            } else if constexpr (std::is_same_v<T, dc::StartProfile>) {
                if (active) return Failed{std::string(kSessionActive)};
                auto resolved = resolve_debug_profile(debugger.adapters(), debugger.profiles(), c.profile,
                                                      DebugRequest::Launch);
                if (!resolved) return Failed{display_debug_profile_error(resolved.error())};
                return start_session_unavailable();
            } else if constexpr (std::is_same_v<T, dc::AttachProfile>) {
                if (active) return Failed{std::string(kSessionActive)};
                auto resolved = resolve_debug_profile(debugger.adapters(), debugger.profiles(), c.profile,
                                                      DebugRequest::Attach);
                if (!resolved) return Failed{display_debug_profile_error(resolved.error())};
                return ChooseProcess{c.profile};
            } else if constexpr (std::is_same_v<T, dc::AttachProcess>) {
                if (active) return Failed{std::string(kSessionActive)};
                if (c.pid == 0) return Failed{display_debug_profile_error(debug_profile_error::MissingProcessId{})};
                auto resolved = resolve_debug_profile(debugger.adapters(), debugger.profiles(), c.profile,
                                                      DebugRequest::Attach);
                if (!resolved) return Failed{display_debug_profile_error(resolved.error())};
                return start_session_unavailable();
            } else if constexpr (std::is_same_v<T, dc::Breakpoint>) {
                if (!focused_path) return Failed{"the focused buffer has no file path"};
                toggle_breakpoint_in(debugger.breakpoints(), *focused_path, cursor_line + 1);
                return Done{};
            } else {
                return Failed{"no debug session is active"};
            }
        },
        command);
}

}  // namespace nembra::app
