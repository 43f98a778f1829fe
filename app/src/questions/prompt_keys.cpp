/*
 * Answers the modal questions of the run loop. Each key function takes one key for one question,
 * clears that question's slot in the run loop state once it is settled, and starts the work or
 * leaves the status message that goes with the answer. The functions for unsaved changes,
 * configuration overwrite and Copilot dereference their question directly, so they may run only
 * while it is set. Handled means the key is used up, even if it did nothing; only the
 * unsaved-changes question can return Quit. The cancel functions drop a question without a key and
 * return false when there was nothing they could cancel.
 */
#include "app/src/questions/prompt_keys.hpp"
#include "app/src/git_hunks/git_hunks_surface.hpp"

#include <algorithm>

#include "app/src/config/config_file_commands.hpp"
#include "app/src/questions/external_change_keys.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {
namespace {

bool is_char(const tui::KeyEvent& key, char32_t c) { return key.code == tui::KeyCode::Char && key.character == c; }

// y or Y with no modifier or only Shift.
bool is_plain_yes(const tui::KeyEvent& key) {
    // Shift is masked out before the test, so Shift+Y counts as yes while Ctrl+Y or Alt+Y does
    // not.
    return (is_char(key, U'y') || is_char(key, U'Y')) && (key.modifiers & ~tui::modifier::Shift) == 0;
}

// Modifiers are not looked at here, unlike for yes: refusing changes nothing, so it may be looser
// than agreeing.
bool is_no(const tui::KeyEvent& key) {
    return is_char(key, U'n') || is_char(key, U'N') || key.code == tui::KeyCode::Esc;
}

}  // namespace

PromptKeyResult external_change_key(RunLoopState& state, const tui::KeyEvent& key) {
    handle_external_change_prompt_key(state, key);
    return PromptKeyResult::Handled;
}

PromptKeyResult unsaved_quit_key(RunLoopState& state, const tui::KeyEvent& key) {
    // A copy, because the key handler below clears the optional while the buffer index is still
    // needed afterwards.
    const UnsavedQuitPrompt question = *state.unsaved_quit_question;
    // The index may have gone stale if the buffer list shrank while the question was up. The
    // question is then dropped and the key does nothing else.
    if (question.buffer_index >= state.buffers.size()) {
        state.unsaved_quit_question.reset();
        return PromptKeyResult::Handled;
    }
    // Filled only by an s answer, for which the handler returns false, so a save and a quit never
    // come out of the same key.
    std::optional<CommandSaveRequest> save;
    const bool quit =
        handle_unsaved_quit_prompt_key(key, state.unsaved_quit_question, save, state.layout, state.focused_leaf);
    if (save) {
        // The save starts at once: no end-of-key step follows a dialog's key.
        if (auto request = save_request_for(state, *save)) state.status_message = save_buffer(state, *request);
        return PromptKeyResult::Handled;
    }
    if (!quit) return PromptKeyResult::Handled;
    // The answer was given for quitting; other unsaved buffers are still asked about.
    state.quit_discarded_buffers.insert(state.buffers[question.buffer_index].id());
    // The discarded buffer must be recorded before this call, which decides anew whether the loop
    // may end. If it may not, the key still counts as handled and the loop goes on.
    return request_quit(state) == LoopControl::Quit ? PromptKeyResult::Quit : PromptKeyResult::Handled;
}

// A key that is neither yes nor no leaves the question up.
PromptKeyResult overwrite_config_key(RunLoopState& state, const tui::KeyEvent& key) {
    if (is_plain_yes(key)) {
        // The path is copied out first, since the reset destroys the one held in the prompt.
        std::filesystem::path path = *state.overwrite_config_prompt;
        state.overwrite_config_prompt.reset();
        overwrite_config_file(state, path);
    } else if (is_no(key)) {
        state.overwrite_config_prompt.reset();
        state.status_message = "Configuration dump cancelled";
    }
    return PromptKeyResult::Handled;
}

PromptKeyResult ai_suggestion_key(RunLoopState& state, const tui::KeyEvent& key) {
    if (is_plain_yes(key)) {
        // Applying a suggestion comes with the AI text actions; until then it is only dropped.
        state.ai_text_action = std::monostate{};
    } else if (is_no(key)) {
        state.ai_text_action = std::monostate{};
        state.status_message = "AI text suggestion cancelled";
    }
    return PromptKeyResult::Handled;
}

// The strictest of the confirmations, as the discard is permanent: only an unmodified lower-case y
// press with no state bits set goes through. Any other key, Y included, cancels rather than being
// ignored.
PromptKeyResult discard_hunk_key(RunLoopState& state, const tui::KeyEvent& key) {
    bool confirm = is_char(key, U'y') && key.modifiers == 0 && key.state == 0 && key.kind == tui::KeyEventKind::Press;
    if (confirm) {
        confirm_git_hunk_discard(state);
    } else {
        state.discard_hunk_prompt.reset();
        state.status_message = "Git hunk discard cancelled";
    }
    return PromptKeyResult::Handled;
}

PromptKeyResult copilot_prompt_key(RunLoopState& state, const tui::KeyEvent& key) {
    // This reference dies when a successful answer resets the prompt, so nothing may read it after
    // answer() has run.
    CopilotPrompt& prompt = *state.copilot_prompt;
    // Control chords are swallowed here, so that Ctrl+J or Ctrl+Q does not act as the plain
    // letter.
    if (key.modifiers & tui::modifier::Control) return PromptKeyResult::Handled;
    std::size_t count = prompt.action_titles.size();
    // The prompt is cleared only when the answer was accepted; otherwise it stays up and can be
    // answered again. An empty choice means no action was picked.
    auto answer = [&](std::optional<std::size_t> choice) {
        if (state.copilot && state.copilot->answer_copilot_message_request(choice)) {
            state.copilot_prompt.reset();
            state.status_message = "Copilot prompt answered";
        } else {
            state.status_message = "Could not answer Copilot prompt";
        }
    };
    using tui::KeyCode;
    bool previous = key.code == KeyCode::Up || key.code == KeyCode::Left || key.code == KeyCode::BackTab ||
                    is_char(key, U'k') || is_char(key, U'h');
    bool next = key.code == KeyCode::Down || key.code == KeyCode::Right || key.code == KeyCode::Tab ||
                is_char(key, U'j') || is_char(key, U'l');
    if (key.code == KeyCode::Enter) {
        answer(count == 0 ? std::nullopt : std::optional<std::size_t>(prompt.selected_action));
    } else if (previous && count > 0) {
        // Adding count before subtracting keeps the unsigned index from going below zero: with 3
        // actions, 0 becomes (0 + 3 - 1) % 3 = 2. The count > 0 test guards the modulo.
        prompt.selected_action = (prompt.selected_action + count - 1) % count;
    } else if (next && count > 0) {
        prompt.selected_action = (prompt.selected_action + 1) % count;
    } else if (key.code == KeyCode::Char && key.character >= U'1' && key.character <= U'9') {
        // Digits answer at once without moving the selection first: 1 gives index 0, and 3 is
        // ignored when there are only two actions. Actions past the ninth are reached with the
        // movement keys and Enter.
        std::size_t index = key.character - U'1';
        if (index < count) answer(index);
    } else if (is_char(key, U'q') || key.code == KeyCode::Esc) {
        answer(std::nullopt);
    }
    return PromptKeyResult::Handled;
}

bool cancel_overwrite_config(RunLoopState& state) {
    if (!state.overwrite_config_prompt) return false;
    state.overwrite_config_prompt.reset();
    state.status_message = "Configuration dump cancelled";
    return true;
}

bool cancel_ai_text_action(RunLoopState& state) {
    if (ai_slot_empty(state.ai_text_action)) return false;
    state.ai_text_action = std::monostate{};
    state.status_message = "AI text action cancelled";
    return true;
}

bool cancel_discard_hunk(RunLoopState& state) {
    if (!state.discard_hunk_prompt) return false;
    state.discard_hunk_prompt.reset();
    state.status_message = "Git hunk discard cancelled";
    return true;
}

bool cancel_copilot_prompt(RunLoopState& state) {
    // An unsaved-changes question lies over the Copilot prompt, so the prompt is not dismissed
    // from underneath it.
    if (!state.copilot_prompt || state.unsaved_quit_question) return false;
    if (state.copilot && state.copilot->answer_copilot_message_request(std::nullopt)) {
        state.copilot_prompt.reset();
        state.status_message = "Copilot prompt dismissed";
    } else {
        state.status_message = "Could not dismiss Copilot prompt";
    }
    // True even when the dismissal failed: the prompt was there and the attempt was made, though
    // it is still up.
    return true;
}

}  // namespace nembra::app
