/*
 * Holds the one debug session and passes its results to the rest of the editor. Each poll lets the
 * session handle adapter traffic, then carries its notices and breakpoints out to the state. The
 * gutter functions read only what the last poll left: the selected frame of a stopped session and
 * the breakpoint store, matched to a buffer by path.
 */
#include "app/src/debugger/debugger.hpp"

#include <algorithm>
#include <thread>

#include "platform/src/path_text.hpp"
#include "platform/src/process_table.hpp"

namespace nembra::app {

void DebuggerState::push_notice(std::string text) {
    // Makes room before adding, so a full queue loses its oldest notice.
    if (notices_.size() >= kDebugMaxNotices) notices_.pop_front();
    notices_.push_back(std::move(text));
}

void DebuggerState::poll_debug_session() {
    if (!session_) return;
    debug_handle_session_event(*session_);
    // Oldest first and through push_notice, so the cap holds here too: a burst larger than the
    // queue leaves just its newest notices.
    while (!session_->notices.empty()) {
        push_notice(std::move(session_->notices.front()));
        session_->notices.pop_front();
    }
    store_session_breakpoints();
}

void DebuggerState::end_session_at_exit(std::chrono::milliseconds grace) {
    if (!session_) return;
    poll_debug_session();  // a "process" event may have come since the last turn
    DebugSession& session = *session_;
    // With a closed client or a failed send no answer can come, so the wait is skipped.
    if (!core::dap_client_is_closed(session.client) && send_debug_control(session, DebugControl::Disconnect)) {
        const auto deadline = std::chrono::steady_clock::now() + grace;
        // The poll inside the loop is what lets the reply be handled and pending_control cleared.
        // The deadline is checked before each 10 ms sleep, so a grace of 25 ms can last about 30.
        while (session.pending_control && !core::dap_client_is_closed(session.client) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            poll_debug_session();
        }
    }
    // The adapter may not have ended it, and a debuggee of its own group outlives the adapter.
    if (session.request_kind == DebugRequest::Launch && session.debuggee_pid)
        platform::kill_process_group_of(*session.debuggee_pid);
    // Comes last because `session` refers into session_ and the pid above is read through it.
    session_.reset();
}

void DebuggerState::store_session_breakpoints() {
    if (!session_) return;
    std::vector<DebugBreakpoint> flat;
    // The map's keys are dropped here, so the store has to regroup the entries by what each
    // breakpoint itself carries.
    for (const auto& [path, list] : session_->breakpoints) flat.insert(flat.end(), list.begin(), list.end());
    replace_debug_breakpoints(breakpoints_, flat);
}

// Pointers earlier obtained from session() must not be used after this call.
void DebuggerState::install_session(DebugSession session) {
    session_.reset();  // ends the old adapter first
    session_.emplace(std::move(session));
}

const std::vector<DebugBreakpoint>* DebuggerState::breakpoints_for(const std::filesystem::path& path) const {
    if (breakpoints_.empty()) return nullptr;
    // Sizes are compared first so std::equal can't run past the cache. Native text is compared
    // because path equality ignores repeated separators: a key changed from "a//b" to "a/b" would
    // pass as unchanged. Edits to a file's list leave the keys alone and cause no rebuild.
    const bool fresh = normalized_keys_.size() == breakpoints_.size() &&
                       std::equal(breakpoints_.begin(), breakpoints_.end(), normalized_keys_.begin(),
                                  [](const auto& entry, const auto& key) { return entry.first.native() == key.first.native(); });
    if (!fresh) {
        normalized_keys_.clear();
        for (const auto& [key, list] : breakpoints_) normalized_keys_.emplace_back(key, normalize_debug_path(key));
    }
    const std::string wanted = normalize_debug_path(path);
    for (const auto& [key, normalized] : normalized_keys_) {
        // With two keys for one file, the first in store order wins. The pointer leads into the
        // store, so use it before the store changes.
        if (key == path || normalized == wanted) return &breakpoints_.at(key);
    }
    return nullptr;
}

std::optional<DebugStopLocation> DebuggerState::stopped_location() const {
    if (!session_ || session_->phase != DebugPhase::Stopped || !session_->selected_frame) return std::nullopt;
    // selected_frame is an index into `frames`, not a frame id, and one past the end counts as no
    // location.
    if (*session_->selected_frame >= session_->frames.size()) return std::nullopt;
    const core::DebugStackFrame& frame = session_->frames[*session_->selected_frame];
    auto path = debug_frame_local_path(frame);
    if (!path) return std::nullopt;
    // Adapter lines are 1-based: 12 becomes 11, while 0 stays 0 instead of wrapping around.
    return DebugStopLocation{frame.id, std::move(*path), frame.line > 0 ? frame.line - 1 : 0};
}

std::optional<std::filesystem::path> debug_frame_local_path(const core::DebugStackFrame& frame) {
    // A frame can lack a source or a path, as for generated code. The limit counts bytes, and a
    // path of exactly that size passes.
    if (!frame.source || !frame.source->path || frame.source->path->size() > kDebugPathMaxBytes) return std::nullopt;
    return platform::text_path(*frame.source->path);
}

std::optional<std::uint64_t> debug_stopped_line_in(const DebuggerState& debugger, const std::filesystem::path& path) {
    auto stop = debugger.stopped_location();
    if (!stop || !debug_paths_match(stop->path, path)) return std::nullopt;
    return stop->line;
}

// The stopped line and the breakpoints are looked up separately, so either can appear without the
// other; a buffer without a path gets the default state.
DebugGutterState debug_gutter_state(const DebuggerState& debugger, const std::optional<std::filesystem::path>& path) {
    DebugGutterState state;
    if (!path) return state;
    if (auto line = debug_stopped_line_in(debugger, *path)) {
        state.stopped_here = true;
        state.stopped_line = *line;
    }
    if (const auto* list = debugger.breakpoints_for(*path)) state.breakpoints = *list;
    return state;
}

}  // namespace nembra::app
