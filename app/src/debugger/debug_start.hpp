#pragma once
// Starting a debug session: the profile's adapter is started and sent "initialize"; the rest of
// the handshake runs in the session's poll, so a start never waits for the adapter's answer.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "app/src/debugger/debug_profiles.hpp"
#include "app/src/debugger/debug_session.hpp"

namespace nembra::app {

struct DebugStartRequest {
    std::string_view profile;
    DebugRequest kind = DebugRequest::Launch;
    std::optional<std::uint32_t> pid;
    std::filesystem::path root;
    std::optional<std::filesystem::path> focused_path;
};

// The session over a started adapter: "initialize" is sent, the rest waits for its answer.
std::expected<DebugSession, DebugProfileError> begin_debug_session(core::DapClient client, std::string_view profile,
                                                                   const std::string& adapter, DebugRequest kind,
                                                                   nlohmann::json arguments,
                                                                   const DebugBreakpointMap& store);

std::expected<DebugSession, DebugProfileError> start_debug_session(
    const std::map<std::string, DebugAdapterConfig>& adapters, const std::map<std::string, DebugProfile>& profiles,
    const DebugStartRequest& request, const DebugBreakpointMap& store);

}  // namespace nembra::app
