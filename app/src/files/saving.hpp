#pragma once
// Saving a buffer. The UI thread never writes a file: a save is checked here, the buffer's
// bytes go to the external-change watcher as a verified write, and the outcome arrives on a
// later turn with the watcher's events (external_change_events.hpp). Every function returns
// or sets the status text the user sees; a refused save leaves buffer, flag and file as they
// were.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/src/editor/buffer_saving.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/disk_snapshot.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/layout.hpp"
#include "core/src/window_id.hpp"

namespace nembra::app {

// The run loop's form of a save that the command line or the unsaved-changes dialog asked for;
// none when that buffer is no longer in the list.
std::optional<SaveRequest> save_request_for(const EditorState& state, const CommandSaveRequest& save);

// The save of a buffer that format-on-save does not format: trailing white space stripped when
// configured (not while an insert is open), then the verified write. `unformatted_because` is why
// formatting did not happen, none when the file type has no formatter; it is shown beside
// "Buffer written".
std::string write_unformatted(EditorState& editor, ServiceState& services, core::BufferId buffer_id,
                              bool close_after_save, std::optional<core::WindowId> window_id,
                              std::optional<DiskSnapshot> expected_snapshot,
                              std::optional<std::string> unformatted_because);

// The s answer to the unsaved-changes question: saves the buffer, and once the write is done
// closes the question's window, or, for a question asked on the way out, goes on with the quit.
// A save of the buffer already on its way carries the answer instead of a second save.
std::string save_answering_unsaved_question(EditorState& editor, ServiceState& services,
                                            const UnsavedQuitPrompt& question);

// A save on the way out goes on with the quit once written: the buffer's pending write carries
// that, or, when no write started, the quit asks about the buffer again.
void quit_after_pending_write(ServiceState& services, core::BufferId buffer_id, core::WindowId window_id);

// Hands the save request slot, when filled, to `save_buffer`; its text becomes the status
// message. The end of every key's handling calls this.
void run_save_request(EditorState& editor, QuestionQueue& questions, ServiceState& services, PendingInput& pending);

// Hands the buffer's bytes to the watcher: a plain save over the disk state the watch knows,
// or, with an expected snapshot, a write over exactly that state. Records the write in
// `pending_writes` and returns "Writing buffer...", or "Could not start save: " and why.
std::string start_verified_write(const EditorState& editor, ServiceState& services, core::BufferId buffer_id,
                                 bool close_after_save, std::optional<core::WindowId> window_id,
                                 std::optional<DiskSnapshot> expected_snapshot);

// After the text of a buffer shrank in place: every window showing it gets a valid cursor at
// its own byte offset, a top line inside the text and its first visual row.
void repair_cursors_after_strip(core::Layout& layout, const core::Buffer& buffer);

// Turn follow-ups of saves that failed: the first failed save-and-close whose window is still
// there asks the unsaved-changes question again (none while one shows); each failure to
// start goes into the buffer's external-change question and the log.
void report_failed_close_saves(const EditorState& editor, QuestionQueue& questions, ServiceState& services);
void report_save_failures(QuestionQueue& questions, ServiceState& services);

}  // namespace nembra::app
