#pragma once
// The debugger: configured adapters and profiles, the breakpoint store and at most one debug
// session. Debug sessions are not part of the editor yet: there is never a session, so polling
// finds nothing, no stop is reported and no notice is queued; breakpoints are kept in the store.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/src/config/config.hpp"
#include "app/src/debugger/debug_breakpoints.hpp"
#include "app/src/view/pane_marks.hpp"

namespace nembra::app {

// Where a stopped session's selected stack frame stands.
struct DebugStopLocation {
    std::int64_t frame_id = 0;
    std::filesystem::path path;
    std::uint64_t line = 0;  // 0-based
    friend bool operator==(const DebugStopLocation&, const DebugStopLocation&) = default;
};

class DebuggerState {
public:
    DebuggerState(std::map<std::string, DebugAdapterConfig> adapters,
                  std::map<std::string, DebugProfile> profiles)
        : adapters_(std::move(adapters)), profiles_(std::move(profiles)) {}

    // Handles the adapter's events and replies; queues notices for the status line.
    void poll_debug_session() {}
    bool has_session() const { return false; }
    // The selected frame of a stopped session, when it has a source path.
    std::optional<DebugStopLocation> stopped_location() const { return std::nullopt; }
    std::deque<std::string>& notices() { return notices_; }

    const std::map<std::string, DebugAdapterConfig>& adapters() const { return adapters_; }
    const std::map<std::string, DebugProfile>& profiles() const { return profiles_; }
    DebugBreakpointMap& breakpoints() { return breakpoints_; }
    const DebugBreakpointMap& breakpoints() const { return breakpoints_; }

private:
    std::map<std::string, DebugAdapterConfig> adapters_;
    std::map<std::string, DebugProfile> profiles_;
    DebugBreakpointMap breakpoints_;
    std::deque<std::string> notices_;
};

// The gutter of a window showing `path`: the stopped line and the file's breakpoints.
DebugGutterState debug_gutter_state(const DebuggerState& debugger, const std::optional<std::filesystem::path>& path);

}  // namespace nembra::app
