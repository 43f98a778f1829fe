#pragma once
// The input phase of a turn: where the one input of the turn comes from (the synthetic queue,
// then pasted text, then the terminal), and where it goes: a click on a dialog's key hint
// becomes that key, Ctrl-C comes first, then the modal questions, the surfaces, the key trie and
// the handler of the current mode.
//
// Mode handlers plug in below `dispatch_key`.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "app/src/keys/action.hpp"
#include "app/src/loop/pending_input.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/src/loop/run_loop_io.hpp"
#include "app/src/loop/state_parts_fwd.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

enum class LoopControl : std::uint8_t { Continue, Quit };

// Whether a question, or a dialog of the explorer, takes the input: then only the terminal is
// read, and pasted text is dropped.
bool modal_input_pending(const RunLoopState& state, ModalQuestion front);

// The turn's input, or none after the 100 ms poll found nothing.
std::expected<std::optional<tui::InputEvent>, platform::IoError> read_turn_input(RunLoopState& state,
                                                                                 RunLoopTerminal& terminal,
                                                                                 ModalQuestion front);

// Routes one input completely. `front` is this turn's front question, the same one drawn.
LoopControl dispatch_input(RunLoopState& state, tui::InputEvent event, ModalQuestion front);

// Ctrl-C: cancels the front cancellable thing (a question, then a running file operation, which
// holds every quit until it has ended), else asks about unsaved changes, else quits.
LoopControl handle_ctrl_c(RunLoopState& state);

// A key press that no question took: the current mode's handler with its key trie.
LoopControl dispatch_key(RunLoopState& state, const tui::KeyEvent& key);

// The loop is asked to end. Ends it only when no buffer, shown or hidden, holds unsaved changes
// that the user has not chosen to discard; otherwise the unsaved-changes question opens for the
// first such buffer (the focused window's first) and the loop goes on.
LoopControl request_quit(EditorState& editor, QuestionQueue& questions);

// Leaves a save for the end of the key: the key's handling ends by starting it.
void request_save(PendingInput& state, SaveRequest request);

}  // namespace nembra::app
