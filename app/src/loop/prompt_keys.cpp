/*
 * Turns a key, or Ctrl-C, into the answer to one modal question and writes the outcome to the
 * question, service and status state. The key handlers report Handled even for a key they ignore;
 * only the unsaved-changes question can report Quit. Handlers that read a question's contents do
 * so without a check, so they may run only while that question is pending. The cancel functions
 * test this themselves and return false when there is nothing to cancel.
 */
#include "app/src/loop/prompt_keys.hpp"
#include "app/src/git/git_hunks_surface.hpp"

#include <algorithm>

#include "app/src/ai/ai_text_action_loop.hpp"
#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/debugger/debug_panel.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/loop_requests.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/files/config_file_commands.hpp"
#include "app/src/files/external_change_keys.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {
namespace {

bool is_char(const tui::KeyEvent& key, char32_t c) { return key.code == tui::KeyCode::Char && key.character == c; }

// y or Y with no modifier or only Shift.
bool is_plain_yes(const tui::KeyEvent& key) {
    // Masking out Shift leaves the other modifiers to be tested, so y and Shift-Y pass while
    // Ctrl-y does not.
    return (is_char(key, U'y') || is_char(key, U'Y')) && (key.modifiers & ~tui::modifier::Shift) == 0;
}

// Modifiers are not looked at here: declining is wider than accepting.
bool is_no(const tui::KeyEvent& key) {
    return is_char(key, U'n') || is_char(key, U'N') || key.code == tui::KeyCode::Esc;
}

}  // namespace

PromptKeyResult external_change_key(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                    const tui::KeyEvent& key) {
    handle_external_change_prompt_key(editor, questions, services, key);
    return PromptKeyResult::Handled;
}

PromptKeyResult unsaved_quit_key(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                 const tui::KeyEvent& key) {
    // A copy, because the key handler below is given the optional itself and may clear it, while
    // the buffer id and the rest are still needed afterwards.
    const UnsavedQuitPrompt question = *questions.unsaved_quit_question;
    // The buffer can be gone by the time the key arrives; there is nothing left to save or discard
    // then, so the question goes without acting on the key.
    if (!core::buffer_for_id(editor.buffers, question.buffer_id)) {
        questions.unsaved_quit_question.reset();
        return PromptKeyResult::Handled;
    }
    // The handler has three outcomes: a save request, leave to quit, or neither, when the key
    // leads no further here.
    std::optional<CommandSaveRequest> save;
    const bool quit = handle_unsaved_quit_prompt_key(key, questions.unsaved_quit_question, save, editor.layout,
                                                     editor.focused_leaf);
    if (save) {
        // The save starts at once: no end-of-key step follows a dialog's key.
        questions.status_message = save_answering_unsaved_question(editor, services, question);
        return PromptKeyResult::Handled;
    }
    // The buffer must be recorded as discarded before request_quit runs, since that call decides
    // whether the loop may end or must go on.
    if (!quit) return PromptKeyResult::Handled;
    // The answer was given for quitting; other unsaved buffers are still asked about.
    questions.quit_discarded_buffers.insert(question.buffer_id);
    return request_quit(editor, questions) == LoopControl::Quit ? PromptKeyResult::Quit : PromptKeyResult::Handled;
}

PromptKeyResult overwrite_config_key(QuestionQueue& questions, const ServiceState& services, const tui::KeyEvent& key) {
    if (is_plain_yes(key)) {
        // Copied out before the reset, which destroys the path held by the prompt.
        std::filesystem::path path = *questions.overwrite_config_prompt;
        questions.overwrite_config_prompt.reset();
        overwrite_config_file(questions.status_message, services.config_dump_text, path);
    } else if (is_no(key)) {
        // Keys that are neither yes nor no fall through both branches and leave the question open.
        questions.overwrite_config_prompt.reset();
        questions.status_message = "Configuration dump cancelled";
    }
    return PromptKeyResult::Handled;
}

PromptKeyResult ai_suggestion_key(EditorState& editor, ViewState& view, QuestionQueue& questions,
                                  ServiceState& services, const tui::KeyEvent& key) {
    if (is_plain_yes(key)) {
        questions.status_message = confirm_ai_suggestion(editor, view, services);
    } else if (is_no(key)) {
        // Going back to Idle drops the suggestion, and with it the pending state of this question.
        services.ai_text_action = ai_text_state::Idle{};
        questions.status_message = "AI text suggestion cancelled";
    }
    return PromptKeyResult::Handled;
}

PromptKeyResult discard_hunk_key(SurfaceStates& surfaces, const EditorState& editor, QuestionQueue& questions,
                                 const tui::KeyEvent& key) {
    // Stricter than the other questions: only a first press of lowercase y, with no modifier or
    // state bits, confirms. Whatever else arrives, Shift-Y and a repeated y included, cancels, so
    // a key unrelated to the question never discards a hunk.
    bool confirm = is_char(key, U'y') && key.modifiers == 0 && key.state == 0 && key.kind == tui::KeyEventKind::Press;
    if (confirm) {
        confirm_git_hunk_discard(surfaces, editor, questions);
    } else {
        questions.discard_hunk_prompt.reset();
        questions.status_message = "Git hunk discard cancelled";
    }
    return PromptKeyResult::Handled;
}

PromptKeyResult copilot_prompt_key(QuestionQueue& questions, ServiceState& services, const tui::KeyEvent& key) {
    handle_copilot_prompt_key(questions.copilot_prompt, services.copilot, questions.status_message, key);
    return PromptKeyResult::Handled;
}

bool cancel_overwrite_config(QuestionQueue& questions) {
    if (!questions.overwrite_config_prompt) return false;
    questions.overwrite_config_prompt.reset();
    questions.status_message = "Configuration dump cancelled";
    return true;
}

bool cancel_ai_text_action(QuestionQueue& questions, ServiceState& services) {
    // Tests for any action that is not idle, not just a suggestion under review, so Ctrl-C also
    // reaches a request that shows no dialog yet.
    if (ai_action_idle(services.ai_text_action)) return false;
    // Letting go of a running request raises its cancel flag.
    services.ai_text_action = ai_text_state::Idle{};
    questions.status_message = "AI text action cancelled";
    return true;
}

bool cancel_discard_hunk(QuestionQueue& questions) {
    if (!questions.discard_hunk_prompt) return false;
    questions.discard_hunk_prompt.reset();
    questions.status_message = "Git hunk discard cancelled";
    return true;
}

bool cancel_copilot_prompt(QuestionQueue& questions, ServiceState& services) {
    // With the unsaved-changes question up this returns false, and as the Copilot prompt comes
    // last in the cancel order, Ctrl-C is then reported as not taken and the quit path can have
    // it.
    if (!questions.copilot_prompt || questions.unsaved_quit_question) return false;
    dismiss_copilot_prompt(questions.copilot_prompt, services.copilot, questions.status_message);
    return true;
}

}  // namespace nembra::app
