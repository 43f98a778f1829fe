#pragma once
// What of saving a feature may call: saving a buffer, the refusal while a mandatory resolution
// holds it, putting text read from disk into it, and the watcher taking it again or holding it.
// The files feature defines these; the hunk view saves its buffer and reloads it after a
// discard through them.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

// Checks the buffer may be saved now, strips trailing white space when configured and starts
// the verified write. Returns the status text; the request is consumed.
std::string save_buffer(EditorState& editor, ServiceState& services, SaveRequest request);

// The refusal text for an action that needs a settled disk state while the buffer's watch
// holds a mandatory resolution; none otherwise.
std::optional<std::string> mandatory_resolution_block(ServiceState& state, core::BufferId buffer_id,
                                                      std::string_view action);

// What a whole-text replacement does with the buffer's unsaved edits.
enum class TextReplacement : std::uint8_t {
    KeepEdits,     // a modified buffer is refused and left unchanged
    DiscardEdits,  // the edits go with the undo history
    UndoableLoad,  // the new text is one undoable step: undo brings the edits back
};

// Replaces a buffer's whole text, keeping every window on its line, column and top line: the
// windows are put back there, not carried along with the change by the next look.
std::expected<void, platform::IoError> replace_buffer_text_keeping_views(core::Buffer& buffer, EditorState& editor,
                                                                         std::string_view text, TextReplacement how);

// The watcher, when there is one, registers the buffer again from its current text, unless its
// watch holds a manual reason.
void rewatch_buffer_unless_pending(ServiceState& services, const core::Buffer& buffer);
// Forces the watcher to hold the buffer for a manual decision; false when it could not.
bool force_revalidation(ServiceState& services, const core::Buffer& buffer, std::string reason);

}  // namespace nembra::app
