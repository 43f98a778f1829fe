#pragma once
// The Git tab's scan off the UI thread: one short, detached worker per scan, answering once
// over a channel with the request's generation, and sending nothing once cancelled.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/src/git/status_scan.hpp"
#include "platform/src/channel.hpp"

namespace nembra::core {

struct GitStatusMessage {
    GitStatusScan scan;
    std::uint64_t generation = 0;
};

struct GitStatusWorker {
    platform::Receiver<GitStatusMessage> results;  // at most one message
    std::shared_ptr<std::atomic<bool>> cancel;
};

// Starts the scan of `directory`. A thread that cannot be started is not an abort: the
// receiver is then already disconnected without a message, which the tab reports as "Git
// status worker stopped unexpectedly".
GitStatusWorker spawn_git_status_worker(const std::filesystem::path& directory, std::uint64_t generation);

// The worker's body: scans, and sends the result with the generation unless cancelled.
void run_git_status_worker(const std::filesystem::path& directory, const std::atomic<bool>& cancel,
                           platform::Sender<GitStatusMessage> sender, std::uint64_t generation);

}  // namespace nembra::core
