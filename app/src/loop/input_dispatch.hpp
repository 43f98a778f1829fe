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

#include "app/src/editor/loop_requests.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/run_loop_io.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/action.hpp"
#include "app/src/loop/question_table.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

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

}  // namespace nembra::app
