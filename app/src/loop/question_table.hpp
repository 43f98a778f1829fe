#pragma once
// The modal questions of the run loop, one row each in drawing order: several can be pending at
// once, each later one drawn over the earlier, and the one drawn last — the front one — takes
// every key and the clicks on its key hints. A new question is one row here: how to tell it is
// pending, its dialog, its keys and what Ctrl-C does to it.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/src/editor/question_guard.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/loop/prompt_keys.hpp"
#include "app/src/questions/dialog.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct QuestionRow {
    ModalQuestion question;
    std::string_view name;
    bool (*pending)(const RunLoopState&);
    // Held back (neither drawn nor given keys) while any question that is not held back is
    // pending, or an earlier row is shown.
    bool held_back;
    std::optional<Dialog> (*dialog)(const RunLoopState&);
    PromptKeyResult (*key)(RunLoopState&, const tui::KeyEvent&);
    // Ctrl-C; null for a question whose Ctrl-C is the quit path's.
    bool (*cancel)(RunLoopState&);
};

std::span<const QuestionRow> question_rows();

// The questions shown this turn, in drawing order (at most four at once).
std::vector<ModalQuestion> pending_questions(const RunLoopState& state);
// The front one; None when no question is shown.
ModalQuestion front_modal_question(const RunLoopState& state);
// Whether any question is shown (it hides the text cursor and the status-line tooltip).
bool modal_question_pending(const RunLoopState& state);

// The dialog of a question, as drawn; none for None or a question whose state holds none.
std::optional<Dialog> modal_question_dialog(const RunLoopState& state, ModalQuestion question);
// The question takes the key whether or not it has a use for it.
PromptKeyResult handle_modal_key(RunLoopState& state, ModalQuestion question, const tui::KeyEvent& key);
// Ctrl-C, in its own fixed order (the front external-change prompt, the configuration overwrite,
// the AI text action, the hunk discard, the Copilot prompt): true when one of them took it.
bool cancel_modal_question(RunLoopState& state);

// Every shown dialog, centred on the screen area, in drawing order.
void draw_modal_questions(tui::Frame& frame, const RunLoopState& state, core::Rect screen);
// The key of the front dialog's key hint under a cell, as a key press; none off every hint.
std::optional<tui::KeyEvent> front_dialog_hint_key_at(const RunLoopState& state, core::Rect screen,
                                                      std::uint16_t column, std::uint16_t row);

}  // namespace nembra::app
