#pragma once
// The debugger: configured adapters and profiles, the breakpoint store and at most one debug
// session. A session that ended stays until the next start replaces it, so the panel can still
// show what it last knew.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/src/config/server_configs.hpp"
#include "app/src/debugger/debug_session.hpp"
#include "app/src/state/debug_breakpoints.hpp"
#include "app/src/view/pane_marks.hpp"
#include "core/src/buffer_id.hpp"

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

    // Handles the adapter's events and replies, moves the session's notices to the state's
    // queue and the session's breakpoints to the store.
    void poll_debug_session();
    bool has_session() const { return session_.has_value(); }
    // A session exists and has not ended.
    bool session_active() const { return session_ && session_->active(); }
    DebugSession* session() { return session_ ? &*session_ : nullptr; }
    const DebugSession* session() const { return session_ ? &*session_ : nullptr; }
    // Puts a new session in place of an ended one, releasing it.
    void install_session(DebugSession session);
    // Ends and releases the running session, if any (releasing the client ends the adapter).
    void drop_debug_session() { session_.reset(); }
    // At the editor's exit: an adapter still connected is asked to disconnect (a launched
    // debuggee to be ended with it, an attached one only left) and given up to `grace` to
    // answer; then a launched debuggee's process group is killed and the session released.
    void end_session_at_exit(std::chrono::milliseconds grace);
    // The selected frame of a stopped session, when it has a source path.
    std::optional<DebugStopLocation> stopped_location() const;
    std::deque<std::string>& notices() { return notices_; }
    void push_notice(std::string text);
    // The store follows the session's working copy of the breakpoints.
    void store_session_breakpoints();
    // Per buffer id, the version whose edits the breakpoints have followed.
    std::unordered_map<core::BufferId, std::uint64_t>& followed_buffer_versions() { return followed_versions_; }
    // The breakpoints of the first store file that names `path`'s file, or null.
    const std::vector<DebugBreakpoint>* breakpoints_for(const std::filesystem::path& path) const;

    const std::map<std::string, DebugAdapterConfig>& adapters() const { return adapters_; }
    const std::map<std::string, DebugProfile>& profiles() const { return profiles_; }
    DebugBreakpointMap& breakpoints() { return breakpoints_; }
    const DebugBreakpointMap& breakpoints() const { return breakpoints_; }

private:
    std::map<std::string, DebugAdapterConfig> adapters_;
    std::map<std::string, DebugProfile> profiles_;
    DebugBreakpointMap breakpoints_;
    std::deque<std::string> notices_;
    std::optional<DebugSession> session_;
    // The store's keys in store order with their normalized forms, so the gutter normalizes
    // only the buffer's path on each frame; rebuilt when the keys change.
    mutable std::vector<std::pair<std::filesystem::path, std::string>> normalized_keys_;
    std::unordered_map<core::BufferId, std::uint64_t> followed_versions_;
};

// The frame's source as a file the editor can open: its path, when it has one of a sane length.
std::optional<std::filesystem::path> debug_frame_local_path(const core::DebugStackFrame& frame);

// The 0-based line a stopped session's selected frame stands on in `path`, when it does.
std::optional<std::uint64_t> debug_stopped_line_in(const DebuggerState& debugger, const std::filesystem::path& path);

// The gutter of a window showing `path`: the stopped line and the file's breakpoints.
DebugGutterState debug_gutter_state(const DebuggerState& debugger, const std::optional<std::filesystem::path>& path);

}  // namespace nembra::app
