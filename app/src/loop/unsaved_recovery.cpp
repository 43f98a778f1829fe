#include "app/src/loop/unsaved_recovery.hpp"

#include <atomic>
#include <chrono>
#include <mutex>

#include "app/src/program/logging.hpp"
#include "app/src/workspaces/workspace_runtime.hpp"
#include "platform/src/abort_hook.hpp"

namespace nembra::app {
namespace {

// Process-wide: read by the abort hook on whichever thread failed.
struct AbortSnapshot {
    std::timed_mutex lock;
    std::optional<std::filesystem::path> state_dir;
    std::vector<state::RecoveryText> texts;
};

AbortSnapshot& abort_snapshot() {
    static AbortSnapshot snapshot;
    return snapshot;
}

std::atomic<bool> g_armed{false};

// What the snapshot was taken from; the UI thread's alone.
struct TakenFrom {
    core::BufferId id;
    std::uint64_t version = 0;
    std::optional<std::filesystem::path> path;
};
std::vector<TakenFrom> g_taken_from;

bool snapshot_is_current(const std::vector<core::Buffer>& buffers) {
    std::size_t k = 0;
    for (const core::Buffer& buffer : buffers) {
        if (!buffer.modified) continue;
        if (k == g_taken_from.size()) return false;
        const TakenFrom& taken = g_taken_from[k++];
        if (taken.id != buffer.id() || taken.version != buffer.version() || taken.path != buffer.path) return false;
    }
    return k == g_taken_from.size();
}

void write_snapshot_on_abort() {
    AbortSnapshot& snapshot = abort_snapshot();
    // Held only for a swap; a thread that died holding it leaves nothing to write.
    std::unique_lock held(snapshot.lock, std::defer_lock);
    if (!held.try_lock_for(std::chrono::milliseconds(500))) return;
    if (!snapshot.state_dir || snapshot.texts.empty()) return;
    report_exit_notices(state::recovery_write_notices(state::write_recovery_files(*snapshot.state_dir, snapshot.texts)));
}

}  // namespace

std::vector<state::RecoveryText> unsaved_texts(const std::vector<core::Buffer>& buffers) {
    std::vector<state::RecoveryText> texts;
    for (const core::Buffer& buffer : buffers) {
        if (buffer.modified) texts.push_back(state::RecoveryText{buffer.path, buffer.text()});
    }
    return texts;
}

std::vector<std::string> keep_unsaved_texts(const std::optional<std::filesystem::path>& state_dir,
                                            const std::vector<core::Buffer>& buffers) {
    const std::vector<state::RecoveryText> texts = unsaved_texts(buffers);
    if (texts.empty()) return {};
    if (!state_dir) {
        log_message(LogLevel::Error, "recovery",
                    "no recovery files for " + std::to_string(texts.size()) +
                        " modified buffer(s): the state directory could not be resolved");
        return {};
    }
    const state::RecoveryWrite written = state::write_recovery_files(*state_dir, texts);
    std::vector<std::string> notices = state::recovery_write_notices(written);
    for (const std::string& notice : notices) log_message(LogLevel::Warn, "recovery", notice);
    return notices;
}

void arm_abort_recovery(const std::optional<std::filesystem::path>& state_dir) {
    AbortSnapshot& snapshot = abort_snapshot();
    {
        std::lock_guard held(snapshot.lock);
        snapshot.state_dir = state_dir;
        snapshot.texts.clear();
    }
    g_taken_from.clear();
    g_armed.store(state_dir.has_value());
    platform::set_abort_hook(state_dir ? write_snapshot_on_abort : nullptr);
}

void snapshot_unsaved_texts(const std::vector<core::Buffer>& buffers) {
    if (!g_armed.load(std::memory_order_relaxed) || snapshot_is_current(buffers)) return;
    std::vector<state::RecoveryText> texts = unsaved_texts(buffers);
    g_taken_from.clear();
    for (const core::Buffer& buffer : buffers) {
        if (buffer.modified) g_taken_from.push_back(TakenFrom{buffer.id(), buffer.version(), buffer.path});
    }
    AbortSnapshot& snapshot = abort_snapshot();
    std::lock_guard held(snapshot.lock);
    snapshot.texts.swap(texts);
}

void disarm_abort_recovery() {
    platform::set_abort_hook(nullptr);
    g_armed.store(false);
    g_taken_from.clear();
    AbortSnapshot& snapshot = abort_snapshot();
    std::lock_guard held(snapshot.lock);
    snapshot.texts.clear();
    snapshot.state_dir.reset();
}

}  // namespace nembra::app
