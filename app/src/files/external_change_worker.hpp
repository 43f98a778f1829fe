#pragma once
// The external-change worker: one thread that inspects watched files on request and performs
// the checked loads and writes of the resolution queue, resolutions always first. It keeps no
// state between requests; the run loop's watch table owns all bookkeeping and discards
// answers whose sequence number is stale.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "app/src/files/checked_write.hpp"
#include "app/src/files/disk_snapshot.hpp"
#include "core/src/buffer_id.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

// The bytes the buffer held at registration.
struct ExpectContents {
    std::shared_ptr<const std::string> bytes;
};
// The file is expected not to exist, and would be created at this path.
struct ExpectMissing {
    std::filesystem::path path;
};
struct ExpectState {
    DiskFileState state;
};
using WatchExpectation = std::variant<ExpectContents, ExpectMissing, ExpectState>;

struct WatchRequest {
    std::filesystem::path path;
    WatchExpectation expectation;
    bool full_check = false;  // read the whole file even when the identity matches
    core::BufferId key;
    std::uint64_t sequence = 0;
};

struct WatchOutcome {
    enum class Kind { Present, ContentsChecked, StillMissing, Unchanged, Interrupted, Missing, Unreadable };
    Kind kind = Kind::Unchanged;
    DiskSnapshot snapshot;               // Present, ContentsChecked: always a Present snapshot
    core::Blake3Digest expected_digest{};  // ContentsChecked
    std::uint64_t expected_length = 0;   // ContentsChecked
    std::string message;                 // Unreadable
    platform::IoErrorKind error_kind = platform::IoErrorKind::Other;  // Unreadable
};

struct ExternalChangeEvent {
    std::variant<WatchOutcome, ResolutionOutcome> outcome;
    core::BufferId key;
    std::uint64_t sequence = 0;
};

struct WakeMessage {};

// The worker's ends of the channels.
struct ExternalChangeWorkerEnds {
    platform::Receiver<WatchRequest> watch_requests;
    platform::Receiver<ResolutionRequest> resolutions;
    platform::Receiver<WakeMessage> wake;
    platform::Sender<ExternalChangeEvent> events;
    std::shared_ptr<std::atomic<bool>> stop;
};

WatchOutcome watch_outcome_from_io_error(const platform::IoError& error);
WatchOutcome inspect_watch_request(const WatchRequest& request);
// The thread body; returns when stopped with no resolution left, or when a channel it needs
// has closed.
void external_change_worker_main(ExternalChangeWorkerEnds ends);

}  // namespace nembra::app
