#pragma once
// The turn's external-change step: the watcher takes in its worker's reports, then the run loop
// applies what it queued, in three passes: replaced watches, disk changes, operation results.
// A clean buffer whose file changed reloads by itself; a modified one, a deleted file or an
// unreadable one raises a question (external_change_keys.hpp answers it); save outcomes reach
// the status line; a save-and-close of the only window sets `quit_after_save`.

#include <chrono>
#include <cstdint>

#include "app/src/editor/disk_snapshot.hpp"
#include "app/src/editor/run_loop_io.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/buffer_id.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

// The whole step, once per turn. Does nothing without a watcher. A buffer whose save or
// reload finished has its Git marks refreshed at once (`now` is the turn's time).
void handle_external_change_events(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                   SurfaceStates& surfaces, RunLoopClockTime now);

// Raises the question about a buffer's disk state, or updates the buffer's question in place
// (a question that is loading keeps its state).
void queue_external_change_prompt(QuestionQueue& state, core::BufferId buffer_id, DiskSnapshot snapshot);

// The standard name of an I/O error kind ("NotFound", "PermissionDenied", ...).
std::string_view io_error_kind_name(platform::IoErrorKind kind);

// Shutdown: applies the watcher's events until no write is in flight or the deadline passes.
// True when every save has settled. Writes still queued at the deadline are finished (or
// rolled back) by the watcher's worker before the watcher is destroyed.
bool finish_pending_writes(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                           SurfaceStates& surfaces, std::chrono::steady_clock::time_point deadline);

}  // namespace nembra::app
