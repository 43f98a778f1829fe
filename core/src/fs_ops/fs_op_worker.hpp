#pragma once
// Starting a file operation on a worker thread of its own, the UI's calls on its handle, and
// the executor that performs create, rename, copy and delete requests.

#include <cstddef>
#include <cstdint>
#include <expected>

#include "core/src/fs_ops/fs_op_context.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

// The event capacity the commander uses.
inline constexpr std::size_t fs_op_event_capacity = 64;

// Starts one operation on a detached worker: `Started`, the steps' events, `Finished`, then the
// event channel disconnects. A thread that cannot start is returned as the error (the request
// is dropped, nothing on disk changes).
std::expected<FsOpHandle, platform::IoError> spawn_fs_operation_worker(FsOpRequest request,
                                                                       std::size_t event_capacity = fs_op_event_capacity);

// Raises the cancel flag; never blocks, harmless after the worker has ended.
void cancel_fs_operation(const FsOpHandle& handle);
// Sends the answer to a collision question; the message comes back when the worker has gone.
std::expected<void, CollisionDecisionMessage> send_fs_operation_decision(FsOpHandle& handle, std::uint64_t question_id,
                                                                         CollisionDecision decision);

// The worker thread's body: `Started`, the executor, `Finished`.
void fs_operation_thread_main(FsOpRequest request, platform::Sender<FsOpEvent> events,
                              platform::Receiver<CollisionDecisionMessage> decisions, FsOpCancelFlag cancel);

// Performs the request against the disk, reporting through the context; never fails.
FsOpSummary execute_fs_operation(FsOpWorkerContext& context, const FsOpRequest& request);

}  // namespace nembra::core
