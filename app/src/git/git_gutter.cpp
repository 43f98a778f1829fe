/*
 * Forwards the editor's gutter calls to a refresh object that start creates. Before that the
 * schedule calls do nothing, awaits_turns is false and hunks is empty.
 */
#include "app/src/git/git_gutter.hpp"

#include <algorithm>
#include <string>

#include "app/src/editor/run_loop_time.hpp"
#include "app/src/state/logging.hpp"

namespace nembra::app {

void GitGutterState::start(std::shared_ptr<const platform::Wakeup> wakeup) {
    refresh_ = std::make_unique<core::GitGutterRefresh>(
        [](const std::filesystem::path& path) { log_message(LogLevel::Info, "git", "no repo found for " + path.string()); },
        std::move(wakeup));
    // The refresh object is kept even when its worker failed, so later calls still reach it.
    if (const auto& error = refresh_->worker_error())
        log_error("git", "Could not start the Git gutter worker: " + error->text());
}

void GitGutterState::schedule_git_hunk_refresh_all(const std::vector<core::Buffer>& buffers, RunLoopClockTime now) {
    if (refresh_) refresh_->schedule_git_hunk_refresh_all(buffers, now);
}

void GitGutterState::schedule_git_hunk_refresh(const core::Buffer& buffer, RunLoopClockTime now) {
    if (refresh_) refresh_->schedule_git_hunk_refresh(buffer, now);
}

bool GitGutterState::awaits_turns(std::span<const core::Buffer> buffers) const {
    if (!refresh_) return false;
    // One buffer with work is enough. It has work without an entry, with an entry for another
    // version (entry 5, buffer 6), or with a request for another version; with a base and a path
    // it has work even when all versions match.
    return std::ranges::any_of(buffers, [&](const core::Buffer& buffer) {
        const core::GitGutterEntry* entry = refresh_->entry(buffer.id());
        if (!entry) return true;
        if (entry->version != buffer.version() || entry->requested_version != entry->version) return true;
        return entry->base.has_value() && buffer.path.has_value();
    });
}

std::span<const core::GitGutterMark> GitGutterState::hunks(core::BufferId buffer_id) const {
    if (!refresh_) return {};
    return refresh_->marks(buffer_id);
}

}  // namespace nembra::app
