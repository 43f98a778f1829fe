#pragma once
// The Normal-mode actions the run loop carries out itself once the key trie has yielded an
// action: undo and redo across the windows of a buffer, the single-key edits, the ways into
// Insert, Visual and the command line, scrolling by pages and placing the cursor in the window,
// buffer switching and the view switches. Each is a handler on the parts of the state it needs;
// the loop's action table (`loop/actions.hpp`) names the handler of every action kind.
//
// Motions, operators, pastes, the register, find and replace keys and the window moves belong to
// the key machine and the window actions; the action table leaves them alone.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/src/editor/change_record.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/action.hpp"
#include "app/src/modes/visual.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "core/src/operator.hpp"
#include "core/src/picker/file_search.hpp"
#include "core/src/registers.hpp"

namespace nembra::app {

struct NormalActionResult {
    bool handled = true;              // false: not an action of this file
    bool skip_change_record = false;  // undo and redo never become the last change
    bool quit = false;                // the run loop is to end
    std::optional<core::YankResult> yank;  // for the yank follow-up (highlight, clipboard copy)
};

// What an action's handler is given besides the parts it asks for: the action, the count and
// register the caller took, and the result being built. The focused window shows a live buffer.
struct ActionCall {
    const Action& action;
    std::optional<std::uint64_t> count;
    core::RegisterName name;
    bool append;
    NormalActionResult& result;
};

// Up to `count` (absent: 1) undo or redo steps on the focused buffer; every window on it keeps its
// cursor and top line on the same text, the focused one going where the last step left off.
void undo_redo_all_windows(EditorState& state, bool redo, std::optional<std::uint64_t> count);

// The status text of an action whose service is not part of the editor yet.
std::string unavailable_action_message(const Action& action, std::span<const std::string> aliases);

// Adds the focused Markdown buffer's file to the rendered set, or removes it; the status text.
std::string toggle_markdown_renderer_command(const EditorState& editor, ViewState& view);

// The last change with its leading count replaced by `count` (when given): the keys the repeat
// action types again.
ChangeRecord build_change_replay(const ChangeRecord& last_change, std::optional<std::uint64_t> count);
// Queues the replay as one synthetic batch for any mode and marks the repeat as running.
void queue_change_replay(EditorState& editor, PendingInput& pending, const ChangeRecord& replay);

// The rows a page scroll moves: the focused pane's text height in the last frame, at least 1.
std::uint64_t page_height(const ViewState& state);

// The handlers, each for the action kinds named beside it.
namespace action_handlers {
void undo_redo(EditorState& editor, ActionCall& call);                             // Undo, Redo
void indent_lines(EditorState& editor, ActionCall& call);                          // IndentLines, OutdentLines
void register_edit(EditorState& editor, ActionCall& call);  // x X D C Y S cc: the edits that fill a register
void join_or_toggle_case(EditorState& editor, ActionCall& call);                   // JoinLines, ToggleCase
void repeat_last_change(EditorState& editor, PendingInput& pending, ActionCall& call);
void toggle_line_ending(EditorState& editor, QuestionQueue& questions, ActionCall& call);
void insert_entry(EditorState& editor, ActionCall& call);  // i I a A o O
void visual_entry(EditorState& editor, ActionCall& call);  // v V Ctrl-v
void reselect_visual(EditorState& editor, ActionCall& call);
void open_command_prompt(EditorState& editor, ActionCall& call);  // : / ?
void toggle_line_number_mode(EditorState& editor, ActionCall& call);
void cursor_to_window_line(EditorState& editor, const ViewState& view, ActionCall& call);  // H M L
void center_cursor(ViewState& view, ActionCall& call);
void search_repeat(EditorState& editor, QuestionQueue& questions, ViewState& view, ActionCall& call);  // n N * #
void return_from_definition_jump(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                 ActionCall& call);
void cycle_buffer(EditorState& editor, ActionCall& call);  // NextBuffer, PreviousBuffer
void toggle_line_wrap(ViewState& view, ActionCall& call);
void toggle_markdown_renderer(const EditorState& editor, QuestionQueue& questions, ViewState& view,
                              ActionCall& call);
void toggle_cursor_line(ViewState& view, ActionCall& call);
void toggle_strip_trailing_whitespace(EditorState& editor, ActionCall& call);
void toggle_inlay_hints(QuestionQueue& questions, ViewState& view, ActionCall& call);
// Once the tooltip at the cursor is closed.
void toggle_diagnostic_tooltips(QuestionQueue& questions, ViewState& view, ActionCall& call);
void open_logs(SurfaceStates& surfaces, EditorState& editor, ActionCall& call);
void open_git_hunks(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                    ActionCall& call);
// OpenBufferPicker, OpenFilePicker, OpenRecentFiles
void open_file_picker(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, ActionCall& call);
void open_document_outline(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ViewState& view,
                           const ServiceState& services, ActionCall& call);
void open_live_grep(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, ActionCall& call);
void open_spelling_review(SurfaceStates& surfaces, EditorState& editor, ServiceState& services, ActionCall& call);
void open_palette(SurfaceStates& surfaces, EditorState& editor, ActionCall& call);  // and the keybinding picker
void open_explorer(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, ActionCall& call);
void open_diagnostics(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, ActionCall& call);
void open_health_lsp_status(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                            ActionCall& call);
void goto_definition(const EditorState& editor, ServiceState& services, ActionCall& call);
void step_diagnostic(EditorState& editor, const ServiceState& services, ActionCall& call);  // Next, Previous
}  // namespace action_handlers

}  // namespace nembra::app
