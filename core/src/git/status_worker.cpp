/*
 * Runs one Git status scan on a detached thread that shares a cancel flag and a channel with its
 * caller.
 */
#include "core/src/git/status_worker.hpp"

#include "platform/src/thread.hpp"

namespace nembra::core {

void run_git_status_worker(const std::filesystem::path& directory, const std::atomic<bool>& cancel,
                           platform::Sender<GitStatusMessage> sender, std::uint64_t generation) {
    GitStatusScan scan = scan_git_status(directory, &cancel);
    // A scan stopped by the flag comes back as a failure, which must not go out as a result.
    if (cancel.load()) return;
    (void)sender.send(GitStatusMessage{std::move(scan), generation});
}

GitStatusWorker spawn_git_status_worker(const std::filesystem::path& directory, std::uint64_t generation) {
    auto [sender, receiver] = platform::make_channel<GitStatusMessage>();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // The lambda holds its own path and a share of the flag, so the detached thread can outlive
    // this call.
    auto thread = platform::spawn_thread(
        [directory, cancel, sender = std::move(sender), generation]() mutable {
            run_git_status_worker(directory, *cancel, std::move(sender), generation);
        });
    if (thread) thread->detach();
    return {std::move(receiver), std::move(cancel)};
}

}  // namespace nembra::core
