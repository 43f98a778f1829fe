#pragma once
// The external-change worker: one thread that inspects watched files on request and performs
// the checked loads and writes of the resolution queue, resolutions always first. The run
// loop's watch table owns all bookkeeping and discards answers whose sequence number is stale.
// The worker keeps each file's last request standing and looks again every poll interval by
// itself, reporting only what differs from what the loop knows: an idle editor is not woken
// to ask.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/src/editor/disk_snapshot.hpp"
#include "app/src/files/checked_write.hpp"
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
    // The entry's sequence as it stands: a request whose entry moved on or went is not looked
    // at again. None: answered once, never looked at again.
    std::shared_ptr<const std::atomic<std::uint64_t>> current_sequence;
};

// A file is read whole at least this often, unless it is large: every write changes a file's
// size or times, and a periodic whole read of a large one would cost far more.
inline constexpr auto kFullCheckAge = std::chrono::seconds(5);
inline constexpr std::uint64_t kLargeFileBytes = 16u << 20;
// Whether an inspection of a file of `length` bytes, last read whole at `last_full`, reads it
// whole now.
inline bool full_check_due(std::uint64_t length, std::optional<std::chrono::steady_clock::time_point> last_full,
                           std::chrono::steady_clock::time_point now) {
    return length < kLargeFileBytes && (!last_full || now - *last_full >= kFullCheckAge);
}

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
    std::chrono::milliseconds poll_interval{0};  // zero: no file is looked at again by itself
};

WatchOutcome watch_outcome_from_io_error(const platform::IoError& error);
WatchOutcome inspect_watch_request(const WatchRequest& request);
// The thread body; returns when stopped with no resolution left, or when a channel it needs
// has closed.
void external_change_worker_main(ExternalChangeWorkerEnds ends);

}  // namespace nembra::app
