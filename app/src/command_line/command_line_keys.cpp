/*
 * Connects the prompt and the search state to the editor as a whole: opening a prompt switches the
 * mode, and search results are copied into the view for drawing. Quitting a window turns into a
 * loop result only when no other window remains.
 */
#include "app/src/command_line/command_line_keys.hpp"

#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_marks.hpp"
#include "core/src/layout.hpp"
#include "core/src/lsp/command.hpp"
#include "core/src/search.hpp"

namespace nembra::app {

// Both view lists are rebuilt from scratch, so an emptied search state also removes what was drawn
// before.
void show_search_state(const SearchState& search, ViewState& view) {
    view.search_matches.clear();
    for (const core::MatchRange& m : search.search_matches) view.search_matches.push_back({core::ByteOffset{m.start}, core::ByteOffset{m.end}});
    view.substitute_preview_lines.clear();
    for (const SubstitutePreviewLine& line : search.substitute_preview)
        view.substitute_preview_lines.push_back({line.line, line.text});
}

void request_save(PendingInput& state, SaveRequest request) { state.save_request = std::move(request); }

void open_command_line(EditorState& state, char prefix) {
    state.command_prompt = open_command_line(prefix, focused_window(state));
    // Must be read before the next line overwrites the mode.
    state.command_return_mode = state.mode;
    state.mode = Mode::Command;
}

LoopControl quit_focused_window(EditorState& editor, QuestionQueue& questions, bool force) {
    // False means that the window was closed and others remain, so the loop goes on. Otherwise
    // force skips the unsaved-text check in request_quit.
    if (!close_window_if_not_last(editor.layout, editor.focused_leaf)) return LoopControl::Continue;
    if (force) return LoopControl::Quit;
    return request_quit(editor, questions);
}

}  // namespace nembra::app
