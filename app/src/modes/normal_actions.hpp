#pragma once
// The Normal-mode actions the run loop carries out itself once the key trie has yielded an
// action: undo and redo across the windows of a buffer, the single-key edits, the ways into
// Insert, Visual and the command line, scrolling by pages and placing the cursor in the window,
// buffer switching, the view switches, and the actions whose service is not part of the editor
// yet, which say so on the status line and change nothing.
//
// Motions, operators, pastes, the register, find and replace keys and the window moves belong to
// the key machine and the window actions; `apply_normal_action` leaves them alone.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/src/keys/action.hpp"
#include "app/src/modes/change_record.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "core/src/operator.hpp"

namespace nembra::app {

struct NormalPendingState;
struct RegisterChoice;

struct NormalActionResult {
    bool handled = true;              // false: not an action of this file
    bool skip_change_record = false;  // undo and redo never become the last change
    bool quit = false;                // the run loop is to end
    std::optional<core::YankResult> yank;  // for the yank follow-up (highlight, clipboard copy)
};

// `count` is the count the caller took for the action (absent unless typed); `reg` the register
// it took. The caller has already cleared the pending operator and counts, except for the
// search repeats, which keep them.
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count);
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count,
                                       std::optional<RegisterChoice> reg);

// The same, taking the count and register from the typed state as each action needs them: the
// search repeats leave the operator, counts and register pending; placing the cursor at the top
// or bottom of the window uses the effective count; every other action clears the operator, the
// count before it and the register, and takes the count as typed.
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, NormalPendingState& pending);

// Up to `count` (absent: 1) undo or redo steps on the focused buffer; every window on it keeps its
// cursor and top line on the same text, the focused one going where the last step left off.
void undo_redo_all_windows(EditorState& state, bool redo, std::optional<std::uint64_t> count);

// The status text of an action whose service is not part of the editor yet.
std::string unavailable_action_message(const Action& action, std::span<const std::string> aliases);

// Adds the focused Markdown buffer's file to the rendered set, or removes it; the status text.
std::string toggle_markdown_renderer_command(RunLoopState& state);

// The last change with its leading count replaced by `count` (when given): the keys the repeat
// action types again.
ChangeRecord build_change_replay(const ChangeRecord& last_change, std::optional<std::uint64_t> count);
// Queues the replay as one synthetic batch for any mode and marks the repeat as running.
void queue_change_replay(RunLoopState& state, const ChangeRecord& replay);

// The rows a page scroll moves: the focused pane's text height in the last frame, at least 1.
std::uint64_t page_height(const ViewState& state);

}  // namespace nembra::app
