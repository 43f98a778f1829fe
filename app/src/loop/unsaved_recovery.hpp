#pragma once
// The run loop's side of recovery files (state/recovery_files.hpp): which buffers' text is kept
// when the editor ends without the user, and the copy of it that a crash writes (an invariant
// abort, a fatal signal, an uncaught exception).
//
// A crash may come from any thread, inside a signal handler, and finds the buffers in whatever
// state the failure left them, so it never reads them: each turn starts by keeping a snapshot of
// the modified buffers' texts (ropes, so a copy is cheap, and only when one changed) with every
// name and message it needs made already, and the abort hook writes that with signal-safe calls
// alone. The snapshot and the state directory it goes to are process-wide.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/state/recovery_files.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// The text of every modified buffer, with its file.
std::vector<state::RecoveryText> unsaved_texts(const std::vector<core::Buffer>& buffers);

// Writes the unsaved texts to recovery files now and returns what to tell the user; each line is
// logged as well. Without a state directory there is nowhere to write, and only the log says so.
std::vector<std::string> keep_unsaved_texts(const std::optional<std::filesystem::path>& state_dir,
                                            const std::vector<core::Buffer>& buffers);

// From `arm` to `disarm`, a crash writes the last snapshot to recovery files under
// `state_dir`. `snapshot_unsaved_texts` is the start of every turn.
void arm_abort_recovery(const std::optional<std::filesystem::path>& state_dir);
void snapshot_unsaved_texts(const std::vector<core::Buffer>& buffers);
void disarm_abort_recovery();

}  // namespace nembra::app
