#pragma once
// The modal questions of the run loop: which one is in front (it is drawn, takes every key and
// receives clicks on its key hints), and what each does with a key. The external-change
// prompt's own choices belong to the external-change handling.

#include <cstdint>
#include <optional>

#include "app/src/questions/dialog.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

enum class ModalQuestion : std::uint8_t {
    None,
    ExternalChange,
    OverwriteConfig,
    AiSuggestion,
    UnsavedQuit,
    DiscardHunk,
    CopilotPrompt,
};

// The question that takes keys this turn: the front one of the stacked dialogs (external
// change over configuration overwrite over unsaved changes over hunk discard); without any of
// those the finished AI suggestion, unless a Copilot prompt waits, then the Copilot prompt.
ModalQuestion front_modal_question(const RunLoopState& state);

// The dialog of a question, as drawn; none for None.
std::optional<Dialog> modal_question_dialog(const RunLoopState& state, ModalQuestion question);

enum class PromptKeyResult : std::uint8_t { Handled, Quit };

// The front question takes the key whether or not it has a use for it.
PromptKeyResult handle_modal_key(RunLoopState& state, ModalQuestion question, const tui::KeyEvent& key);

}  // namespace nembra::app
