#pragma once
// The formatting requests of keys, ':' lines, aliases and Visual mode: switching format-on-save,
// or handing a buffer that passes the run loop's checks to the formatter executor. Each sets the
// status.

#include <optional>
#include <string>
#include <vector>

#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/visual_state.hpp"
#include "app/src/formatting/formatter_executor.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// `format_on_save` is the effective flag; a toggle inverts it and stores the new value as the
// override, which is remembered with the UI state. A format request is refused while a job for
// the buffer runs, when the buffer is gone, or when its path names no known file type; the
// executor's text says what became of the rest (none: formatting is not available).
void run_format_command(const FormatCommand& command, formatting::FormatterExecutor* executor,
                        const std::vector<core::Buffer>& buffers, bool& format_on_save,
                        std::optional<bool>& format_on_save_override, std::optional<std::string>& status);

// The same on the run loop's executor, buffers, settings and UI state.
void run_format_command(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                        const FormatCommand& command);

// Space f f (the selection) or Space f l (the cursor's line) in a Visual mode, formatted at once;
// "Could not format: " and why when no range can be built.
void run_visual_format_command(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                               const core::Buffer& buffer,
                               const std::optional<VisualSelectionScope>& selection,
                               const std::optional<uint64_t>& line);

// ":format" typed on a command line opened from a Visual mode: the selection as it stood when ':'
// was typed, refused when the buffer changed meanwhile.
void run_command_line_selection_format(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                       const VisualCommandOrigin& origin);

}  // namespace nembra::app
