#pragma once
// The run loop's records of saves and of questions about files changed on disk. Every table
// here outlives a turn, so buffers are named by their unique id, never their list index.

#include <cstdint>
#include <optional>
#include <string>

#include "app/src/editor/disk_snapshot.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/window_id.hpp"

namespace nembra::app {

// The one save request a key may leave for the end of its handling.
struct SaveRequest {
    // Write: a plain save; WriteThenClose: close `window_id` once written; OverwriteExternal:
    // the overwrite answer to an external-change question, over `expected_snapshot`.
    enum class Kind : std::uint8_t { Write, WriteThenClose, OverwriteExternal };
    Kind kind = Kind::Write;
    core::BufferId buffer_id;  // the buffer's unique id, never its list index
    std::optional<core::WindowId> window_id;
    std::optional<DiskSnapshot> expected_snapshot;
};

// A save between its request and its outcome.
struct PendingWrite {
    enum class State : std::uint8_t { WaitingForFormatter, InFlight };
    State state = State::InFlight;
    core::BufferId buffer_id;
    std::uint64_t buffer_version = 0;  // the text that was (or will be) written
    std::uint64_t write_sequence = 0;  // the watcher's request sequence, when in flight
    bool close_after_save = false;
    std::optional<core::WindowId> window_id;
    // Set when the save answers an external-change question: the disk state it overwrites.
    std::optional<DiskSnapshot> expected_snapshot;
    // Format-on-save could not format the text being written: why, told beside "Buffer written".
    std::optional<std::string> unformatted_because;
    // The save answers the unsaved-changes question asked on the way out: once it has written,
    // the quit goes on (`window_id` is then where the question is asked again on failure).
    bool quit_after_save = false;
};

// A save-and-close that did not happen: its window gets the unsaved-changes question again, or,
// for a save on the way out, the quit asks about the buffer again.
struct FailedCloseSave {
    core::BufferId buffer_id;
    core::WindowId window_id;
    bool for_quit = false;
};

// A save that could not start, reported in the buffer's question and the log on the next turn.
struct SaveFailure {
    core::BufferId buffer_id;
    std::string message;
};

// The question shown about a file that changed, vanished or could not be read on disk. At most
// one exists per buffer; the front of the queue is the one shown.
struct ExternalChangeQuestion {
    // The user chose to load the disk contents and the verified load is on its way.
    struct Loading {
        std::uint64_t sequence = 0;        // the watcher's request sequence
        std::uint64_t buffer_version = 0;  // when the choice was made
    };
    std::optional<Loading> loading;
    std::optional<std::string> message;  // the last failure, shown under the question
    DiskSnapshot snapshot;
    core::BufferId buffer_id;
    bool busy = false;  // an overwrite started from this question is in flight
};

}  // namespace nembra::app
